#include "picture_export.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QSvgGenerator>

#include "painter_surface.h"
#include "quorvel_view.h"

namespace {

QString CannotWrite(const QString& path)
{
    return QCoreApplication::translate("PictureExport", "Cannot write %1.").arg(path);
}

} // namespace

bool ExportViewPicture(CQuorvelView& view, const QString& path, QString& error)
{
    if (!path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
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
    view.RedrawCanvas();
    if (!ended || !QFile::exists(path)) {
        error = CannotWrite(path);
        return false;
    }
    return true;
}
