#include "export_file.h"

#include <QFileDialog>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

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
