/*
 * Writes a view's picture to a file and reports failure as false with a message in error, which is
 * left untouched on success. The PNG branch saves the existing canvas pixels; the SVG branch opens
 * a painter on a generator and lets the view draw a page of its own size into it.
 */
#include "picture_export.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QSvgGenerator>

#include "canvas/painter_surface.h"
#include "quorvel_view.h"

namespace {

QString CannotWrite(const QString& path)
{
    return QCoreApplication::translate("PictureExport", "Cannot write %1.").arg(path);
}

} // namespace

PictureFormat PictureFormatOf(const QString& path)
{
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ? PictureFormat::kSvg : PictureFormat::kPng;
}

bool ExportViewPicture(CQuorvelView& view, const QString& path, QString& error)
{
    return ExportViewPicture(view, path, PictureFormatOf(path), error);
}

bool ExportViewPicture(CQuorvelView& view, const QString& path, PictureFormat format, QString& error)
{
    if (format == PictureFormat::kPng) {
        if (view.Canvas().isNull() || !view.Canvas().save(path, "PNG")) {
            error = CannotWrite(path);
            return false;
        }
        return true;
    }
    const QSize size = view.size();
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(QCoreApplication::translate("PictureExport", "Quorvel world"));
    QPainter painter;
    if (!painter.begin(&svg)) {
        error = CannotWrite(path);
        return false;
    }
    view.DrawPage(painter, size.width(), size.height());
    const bool ended = painter.end();
    // Stands before the outcome is checked, so the canvas is drawn whole again even when the file
    // could not be finished.
    view.RedrawCanvas();
    if (!ended || !QFile::exists(path)) {
        error = CannotWrite(path);
        return false;
    }
    return true;
}
