/*
 * Asks for an export file and writes text or an SVG picture to it. AskExportFile returns a path
 * and the index of the chosen type, or nothing if the user backs out; the caller then writes with
 * one of the two functions. Both return false on failure and put a message for the user in the
 * error text, which they leave untouched on success.
 */
#include "export_file.h"

#include <QFile>
#include <QFileDialog>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QSize>
#include <QSvgGenerator>

// Any suffix counts, not only that of the type: with the suffix "svg", "map" becomes "map.svg",
// while "map.txt" and "run.3" stay as typed. An empty name stays empty.
QString PathForType(const QString& typed, const ExportType& type)
{
    if (typed.isEmpty() || !QFileInfo(typed).suffix().isEmpty()) {
        return typed;
    }
    return typed + QLatin1Char('.') + type.suffix;
}

std::optional<ExportChoice> AskExportFile(QWidget* parent, const QString& caption, const QList<ExportType>& types,
                                          const QString& folder)
{
    // Without a type there would be nothing to index below.
    if (types.isEmpty()) {
        return std::nullopt;
    }
    QFileDialog dialog(parent, caption);
    QStringList filters;
    for (const ExportType& type : types) {
        filters << type.filter;
    }
    dialog.setNameFilters(filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!folder.isEmpty()) {
        dialog.setDirectory(folder);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    ExportChoice choice;
    const QString chosen = dialog.selectedNameFilter();
    // The filter text is the link back to the type, so filters should differ; of two equal ones
    // the later wins.
    for (int i = 0; i < types.size(); ++i) {
        if (types[i].filter == chosen) {
            choice.type = i;
        }
    }
    const QString typed = dialog.selectedFiles().first();
    choice.path = PathForType(typed, types[choice.type]);
    // The dialog asked about the name typed; a file of the name with its
    // extension is asked about here.
    if (choice.path != typed && QFileInfo::exists(choice.path)) {
        const auto answer = QMessageBox::question(
            parent, caption,
            QCoreApplication::translate("ExportFile", "%1 already exists.\nDo you want to replace it?")
                .arg(QFileInfo(choice.path).fileName()));
        if (answer != QMessageBox::Yes) {
            return std::nullopt;
        }
    }
    return choice;
}

namespace {

QString CannotWrite(const QString& path)
{
    return QCoreApplication::translate("ExportFile", "Cannot write %1.").arg(path);
}

} // namespace

bool WriteExportText(const QString& path, const std::string& text, QString& error)
{
    QFile file(path);
    // The file is opened without text mode, so line ends are written as they are in the string.
    // The flush is part of the test because the write may only fill a buffer, and a full disk can
    // show up as late as here.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size())
        || !file.flush()) {
        error = CannotWrite(path) + QLatin1Char('\n') + file.errorString();
        return false;
    }
    return true;
}

bool WriteSvgPicture(const QString& path, const QSize& size, const QString& title,
                     const std::function<void(QPainter&)>& paint, QString& error)
{
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(size);
    // The view box matches the size, so one painter unit is one unit of the picture: 800 by 600
    // gives a box from 0, 0 with that width and height.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    QPainter painter;
    if (!painter.begin(&svg)) {
        error = CannotWrite(path);
        return false;
    }
    // The callback must leave the painter active, or the end call below fails and the export is
    // reported as an error.
    paint(painter);
    // The picture is completed when the painter ends, so success can be judged only after that.
    if (!painter.end() || !QFile::exists(path)) {
        error = CannotWrite(path);
        return false;
    }
    return true;
}
