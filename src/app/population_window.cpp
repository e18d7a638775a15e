/*
 * Shows charts of the world's members and exports them. World notifications reach RefreshSoon,
 * which starts a timer; when it fires, Refresh computes the histograms from the document and gives
 * them to the canvas, which keeps them for painting and for export. Paint is the shared drawing
 * path of the screen, the PNG and the SVG, so a change there shows in all three.
 */
#include "population_window.h"

#include <algorithm>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "export_file.h"
#include "figure_format.h"
#include "world/quorvel_doc.h"

namespace {

// Paint looks up titles and bar colours by a histogram's position, so both tables must keep the
// order in which TraitHistograms delivers them. The macro only marks the text; the translation
// happens in Paint under the same context name.
const char* const kTitles[kTraitCount] = {
    QT_TRANSLATE_NOOP("PopulationWindow", "Energy"),
    QT_TRANSLATE_NOOP("PopulationWindow", "Age (cycles)"),
    QT_TRANSLATE_NOOP("PopulationWindow", "Generation"),
    QT_TRANSLATE_NOOP("PopulationWindow", "Speed (world units per cycle)"),
    QT_TRANSLATE_NOOP("PopulationWindow", "Genome distance to the most common genome (bits)"),
};

const QColor kBarColours[kTraitCount] = {
    QColor(220, 140, 0), QColor(120, 120, 120), QColor(60, 90, 200), QColor(30, 140, 60), QColor(0, 140, 150),
};

} // namespace

HistogramCanvas::HistogramCanvas(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(280, 300);
}

void HistogramCanvas::SetHistograms(std::vector<TraitHistogram> histograms)
{
    m_histograms = std::move(histograms);
    update();
}

void HistogramCanvas::Paint(QPainter& painter, QSize size) const
{
    // A new QImage has undefined contents, so the PNG export relies on this fill.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    if (m_histograms.empty()) {
        return;
    }
    const int n = static_cast<int>(m_histograms.size());
    const double band = static_cast<double>(size.height()) / n;
    const QFontMetrics metrics(painter.font());
    const int line = metrics.height();
    for (int k = 0; k < n; ++k) {
        const TraitHistogram& h = m_histograms[static_cast<std::size_t>(k)];
        const double top = band * k;
        // With five histograms in 520 rows a band is 104 high. At a line height of 16 the plot
        // starts 20 down, below the title, and is 104 - 32 - 10 = 62 high; the baseline of the
        // figures under it lies 98 down, still inside the band.
        const QRectF plot(40, top + line + 4, size.width() - 52, band - 2.0 * line - 10);
        painter.setPen(Qt::black);
        QFont bold = painter.font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(QPointF(6, top + line), QCoreApplication::translate("PopulationWindow", kTitles[k % kTraitCount]));
        painter.setFont(QFont(bold.family(), bold.pointSize()));
        int most = 0;
        for (int c : h.counts) {
            most = std::max(most, c);
        }
        painter.drawText(QPointF(4, plot.top() + metrics.ascent()), QString::number(most));
        painter.drawText(QPointF(4, plot.bottom()), QStringLiteral("0"));
        painter.setPen(Qt::gray);
        painter.drawLine(plot.bottomLeft(), plot.bottomRight());
        // Bars need a plot of some height and a count to divide by. With no bins at all most stays
        // 0, so this also guards the division by counts.size().
        if (plot.height() > 2 && most > 0) {
            const double width = plot.width() / static_cast<double>(h.counts.size());
            for (std::size_t i = 0; i < h.counts.size(); ++i) {
                // Each chart is scaled to its own fullest bin: in a plot 62 high with a fullest
                // bin of 40, a count of 10 gives 15.5.
                const double height = plot.height() * h.counts[i] / most;
                painter.fillRect(QRectF(plot.left() + width * static_cast<double>(i) + 1, plot.bottom() - height,
                                        std::max(1.0, width - 2), height),
                                 kBarColours[k % kTraitCount]);
            }
        }
        painter.setPen(Qt::black);
        const QString low = FigureText(h.low);
        const QString high = FigureText(h.high);
        painter.drawText(QPointF(plot.left(), plot.bottom() + line), low);
        painter.drawText(QPointF(plot.right() - metrics.horizontalAdvance(high), plot.bottom() + line), high);
        if (h.nonFinite > 0) {
            const QString apart = QCoreApplication::translate("PopulationWindow", "%1 not finite").arg(h.nonFinite);
            painter.drawText(QPointF(plot.center().x() - metrics.horizontalAdvance(apart) / 2.0, plot.bottom() + line),
                             apart);
        }
    }
}

void HistogramCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, size());
}

PopulationWindow::PopulationWindow(CQuorvelDoc& doc, QWidget* parent) : QWidget(parent, Qt::Window), m_doc(doc)
{
    setObjectName(QStringLiteral("populationWindow"));
    setWindowTitle(tr("Population"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    m_summary = new QLabel(this);
    auto* exportButton = new QPushButton(tr("&Export..."), this);
    bar->addWidget(m_summary, 1);
    bar->addWidget(exportButton);
    layout->addLayout(bar);
    m_canvas = new HistogramCanvas(this);
    layout->addWidget(m_canvas, 1);
    resize(440, 600);
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(1000);
    connect(&m_refreshTimer, &QTimer::timeout, this, &PopulationWindow::Refresh);
    connect(exportButton, &QPushButton::clicked, this, &PopulationWindow::OnExport);
    m_doc.AddObserver(&m_watch);
}

// The document must let go of the observer here, since m_watch dies with the window.
PopulationWindow::~PopulationWindow() { m_doc.RemoveObserver(&m_watch); }

// A running timer is not restarted, so a steady stream of cycles still gets its refresh one second
// after the first of them. A hidden window starts none; showEvent catches up.
void PopulationWindow::RefreshSoon()
{
    if (isVisible() && !m_refreshTimer.isActive()) {
        m_refreshTimer.start();
    }
}

void PopulationWindow::Refresh()
{
    m_summary->setText(tr("Cycle %1: %n member(s)", nullptr, m_doc.m_count).arg(m_doc.m_cycle));
    m_canvas->SetHistograms(TraitHistograms(m_doc, kBins));
}

// Writes the histograms the canvas holds; call Refresh first, as OnExport does, to export the
// present state of the world.
bool PopulationWindow::ExportCsv(const QString& path, QString& error) const
{
    return WriteExportText(path, TraitHistogramsCsv(m_canvas->Histograms()), error);
}

bool PopulationWindow::ExportPicture(const QString& path, bool svg, QString& error) const
{
    // A small canvas still gives a picture of useful size: 440 x 300 becomes 440 x 520.
    const QSize size = m_canvas->size().expandedTo(QSize(420, 520));
    if (svg) {
        return WriteSvgPicture(
            path, size, tr("Quorvel population"), [&](QPainter& painter) { m_canvas->Paint(painter, size); }, error);
    }
    QImage image(size, QImage::Format_RGB32);
    {
        // The block closes the painter before the image is saved.
        QPainter painter(&image);
        m_canvas->Paint(painter, size);
    }
    if (!image.save(path, "PNG")) {
        error = tr("Cannot write %1.").arg(path);
        return false;
    }
    return true;
}

void PopulationWindow::OnExport()
{
    Refresh();
    const std::optional<ExportChoice> choice =
        AskExportFile(this, tr("Export Population"),
                      {{tr("Histograms as CSV (*.csv)"), QStringLiteral("csv")},
                       {tr("Histograms as PNG (*.png)"), QStringLiteral("png")},
                       {tr("Histograms as SVG (*.svg)"), QStringLiteral("svg")}});
    if (!choice) {
        return;
    }
    QString error;
    // The type is the position in the list above: 0 for CSV, 1 for PNG, 2 for SVG. Reordering that
    // list means changing these tests too.
    const bool done = choice->type == 0 ? ExportCsv(choice->path, error)
                                        : ExportPicture(choice->path, choice->type == 2, error);
    if (!done) {
        QMessageBox::warning(this, windowTitle(), error);
    }
}

void PopulationWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

void PopulationWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit Hidden();
}
