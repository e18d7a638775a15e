#pragma once
#include <functional>
#include <optional>
#include <string>

#include <QList>
#include <QString>

class QPainter;
class QSize;
class QWidget;

// A kind of file an export can write: the file dialog's filter text (with
// its pattern) and the extension it adds.
struct ExportType {
    QString filter;  // "Figures as CSV (*.csv)"
    QString suffix;  // "csv"
};

// The file an export is to write and the type chosen for it.
struct ExportChoice {
    QString path;
    int type = 0; // index into the types offered
};

// The path an export writes for a name typed with a type chosen: the name
// as typed, with the type's extension added when it has none.
QString PathForType(const QString& typed, const ExportType& type);

// Asks for the file of an export. The type chosen in the dialog decides the
// format, and its extension is added to a name that has none; nothing when
// the dialog is cancelled.
std::optional<ExportChoice> AskExportFile(QWidget* parent, const QString& caption, const QList<ExportType>& types,
                                          const QString& folder = QString());

// Writes text as the file at path; false, with "Cannot write PATH." and the
// system's reason in error, when it could not.
bool WriteExportText(const QString& path, const std::string& text, QString& error);

// Writes a picture of the size given as an SVG file of that title, drawn by
// paint; false, with "Cannot write PATH." in error, when it could not.
bool WriteSvgPicture(const QString& path, const QSize& size, const QString& title,
                     const std::function<void(QPainter&)>& paint, QString& error);
