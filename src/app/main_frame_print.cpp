// Print, Print Preview and Print Setup: one page, the world drawn with the
// view window's mapping on a page filled white, the whole view on the page.
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>

#include "app_settings.h"
#include "main_frame.h"
#include "quorvel_view.h"

// Returns false when the painter cannot start on the printer, and then nothing has been drawn.
// Both printing and the preview draw through here, so their pages match.
bool CMainFrame::PrintTo(QPrinter& printer)
{
    printer.setFromTo(1, 1);
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    // The size is in the printer's own device units, so the drawing follows the chosen paper and
    // resolution.
    m_view->DrawPage(painter, printer.width(), printer.height());
    painter.end();
    return true;
}

void CMainFrame::OnFilePrint()
{
    // The dialog edits m_printer itself, so choices made here are still there for the next print,
    // preview or page setup.
    QPrintDialog dialog(&m_printer, this);
    dialog.setMinMax(1, 1);
    if (dialog.exec() == QDialog::Accepted) {
        if (!PrintTo(m_printer)) {
            ShowMessage(tr("The page could not be printed."));
        }
    }
    m_view->RedrawCanvas();
}

void CMainFrame::OnFilePrintPreview()
{
    QPrintPreviewDialog dialog(&m_printer, this);
    dialog.setWindowTitle(tr("Print Preview"));
    // The signal comes again whenever the preview needs its page anew, for instance after a change
    // of paper, so the page must be redrawable at any time.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { PrintTo(*printer); });
    QPrintPreviewWidget* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (preview != nullptr && m_previewPages == 2) {
        preview->setViewMode(QPrintPreviewWidget::FacingPagesView);
    }
    dialog.exec();
    if (preview != nullptr) {
        // Only facing pages are kept as 2; the other view modes count as 1.
        m_previewPages = preview->viewMode() == QPrintPreviewWidget::FacingPagesView ? 2 : 1;
        std::unique_ptr<QSettings> settings = OpenSettings();
        settings->setValue(QStringLiteral("%1/%2").arg(kSettingsSection, kPreviewPagesKey), m_previewPages);
    }
    m_view->RedrawCanvas();
}

void CMainFrame::OnFilePrintSetup()
{
    QPageSetupDialog dialog(&m_printer, this);
    dialog.exec();
    m_view->RedrawCanvas();
}
