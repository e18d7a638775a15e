/*
 * Draws the lineage as a scrolling picture and keeps it up to date while the world runs. Births,
 * replaced members and selection changes all end in RefreshSoon, whose timer runs Refresh: that
 * copies the lives out of the phylogeny, lays them out and hands the layout to the canvas. The
 * canvas keeps only that layout and the selected member, and turns leaves and cycles into pixels
 * through LineX and TimeY, so painting, hit testing and the SVG export agree. A click travels from
 * the canvas to the shared selection and comes back as a change that redraws the ring.
 */
#include "family_tree_window.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "export_file.h"
#include "figure_format.h"
#include "selection.h"
#include "view/family_colour.h"
#include "world/quorvel_doc.h"

namespace {

constexpr int kMarginLeft = 64;  // room for the cycles
constexpr int kMargin = 16;
// The least width a leaf gets, in pixels. A wider canvas spreads the leaves further apart.
constexpr double kLeafWidth = 6.0;

QColor ColourOf(std::int64_t family)
{
    const Colour c = FamilyColour(family);
    return QColor(static_cast<int>(RedOf(c)), static_cast<int>(GreenOf(c)), static_cast<int>(BlueOf(c)));
}

} // namespace

FamilyTreeCanvas::FamilyTreeCanvas(QWidget* parent) : QWidget(parent)
{
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

// Takes the layout over and asks for the width it needs: 200 leaves want 64 + 16 + 1200 = 1280
// pixels. As the scroll area resizes its widget, the canvas fills a wide window but scrolls
// sideways rather than shrink below this minimum.
void FamilyTreeCanvas::SetLayout(FamilyTreeLayout layout, int selectedMember)
{
    m_layout = std::move(layout);
    m_selected = selectedMember;
    setMinimumWidth(kMarginLeft + kMargin + static_cast<int>(std::max(1, m_layout.leaves) * kLeafWidth));
    updateGeometry();
    update();
}

QSize FamilyTreeCanvas::sizeHint() const
{
    return QSize(std::max(480, minimumWidth()), 420);
}

// Spreads the leaves evenly between the margins. At a width of 480 there is room for 400 pixels,
// so with 5 leaves a node at x = 2 stands at 64 + 2 * 400 / 4 = 264. A single leaf has no span to
// divide and goes to the middle.
double FamilyTreeCanvas::LineX(const FamilyTreeNode& node) const
{
    const double span = std::max(1, m_layout.leaves - 1);
    const double room = width() - kMarginLeft - kMargin;
    return kMarginLeft + (m_layout.leaves <= 1 ? room / 2 : node.x * room / span);
}

// Maps cycles linearly onto the height, later ones lower down. The span is at least 1, so a world
// whose earliest cycle is also its present one does not divide by zero. At a height of 420, with
// cycles 0 to 1000, cycle 500 lies at 16 + 500 * 388 / 1000 = 210.
double FamilyTreeCanvas::TimeY(std::int64_t cycle) const
{
    const double span = static_cast<double>(std::max<std::int64_t>(1, m_layout.now - m_layout.earliest));
    const double room = height() - 2 * kMargin;
    return kMargin + static_cast<double>(cycle - m_layout.earliest) * room / span;
}

int FamilyTreeCanvas::MemberAt(QPointF point) const
{
    int best = -1;
    double bestDistance = 8.0;
    for (const FamilyTreeNode& node : m_layout.nodes) {
        // Only members can be picked, and only from 8 pixels above their birth downwards. No lower
        // limit is needed because a member's line runs to the present.
        if (!node.member || point.y() < TimeY(node.individual.origin) - 8.0) {
            continue;
        }
        const double d = std::fabs(point.x() - LineX(node));
        // Strictly nearer wins: a line exactly 8 pixels away is not hit, and of two equally near
        // lines the earlier node is kept.
        if (d < bestDistance) {
            bestDistance = d;
            best = node.individual.member;
        }
    }
    return best;
}

void FamilyTreeCanvas::Paint(QPainter& painter, QSize size) const
{
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // The time axis: the first birth at the top, now at the bottom.
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawLine(QPointF(kMarginLeft - 8, TimeY(m_layout.earliest)), QPointF(kMarginLeft - 8, TimeY(m_layout.now)));
    painter.setPen(Qt::black);
    const QFontMetrics metrics(painter.font());
    for (int i = 0; i <= 4; ++i) {
        // The division drops fractions, and the label's height is taken from the resulting whole
        // cycle, so text and position match. From 0 to 10 the labels are 0, 2, 5, 7 and 10.
        const std::int64_t cycle = m_layout.earliest + (m_layout.now - m_layout.earliest) * i / 4;
        const double y = TimeY(cycle);
        const QString label = FigureText(static_cast<double>(cycle));
        // The label is right-aligned against the axis by its measured width. The point given is
        // the text's baseline, so half the ascent is added to centre it on the cycle.
        painter.drawText(QPointF(kMarginLeft - 12 - metrics.horizontalAdvance(label), y + metrics.ascent() / 2.0), label);
    }
    const double thin = m_layout.nodes.size() > 2000 ? 1.0 : 1.5;
    for (const FamilyTreeNode& node : m_layout.nodes) {
        const double x = LineX(node);
        const double top = TimeY(node.individual.origin);
        const double bottom = TimeY(node.member ? m_layout.now : node.individual.destruction);
        const QColor colour = ColourOf(node.individual.family);
        // Parents are indices into the layout's nodes, negative when there is none. This faint
        // link goes first so that the coloured lines of the same life are drawn over it. Both
        // links run level at the height of the child's birth.
        if (node.secondParent >= 0) {
            QPen second(QColor(150, 150, 150, 70), 1.0, Qt::DotLine);
            painter.setPen(second);
            painter.drawLine(QPointF(LineX(m_layout.nodes[static_cast<std::size_t>(node.secondParent)]), top),
                             QPointF(x, top));
        }
        painter.setPen(QPen(colour, thin));
        if (node.firstParent >= 0) {
            painter.drawLine(QPointF(LineX(m_layout.nodes[static_cast<std::size_t>(node.firstParent)]), top),
                             QPointF(x, top));
        }
        // A life that ended in the cycle it began would have no length; it still gets a line one
        // pixel long.
        painter.drawLine(QPointF(x, top), QPointF(x, std::max(bottom, top + 1.0)));
        if (node.member) {
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(x, bottom), 2.5, 2.5);
            // Without this reset the selection ring would be filled and cover the dot just drawn.
            painter.setBrush(Qt::NoBrush);
            if (node.individual.member == m_selected) {
                painter.setPen(QPen(QColor(255, 0, 200), 2.0));
                painter.drawEllipse(QPointF(x, bottom), 6.0, 6.0);
            }
        }
    }
}

void FamilyTreeCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Paint(painter, size());
}

void FamilyTreeCanvas::mousePressEvent(QMouseEvent* event)
{
    const int member = MemberAt(event->position());
    if (member >= 0) {
        emit MemberClicked(member);
    }
    QWidget::mousePressEvent(event);
}

// The keeper is built on m_phylogeny, so the header must go on declaring the phylogeny before it:
// members are constructed in the order of declaration.
FamilyTreeWindow::FamilyTreeWindow(CQuorvelDoc& doc, Selection& selection, QWidget* parent)
    : QWidget(parent, Qt::Window), m_doc(doc), m_selection(selection), m_keeper(m_phylogeny, doc)
{
    setObjectName(QStringLiteral("familyTreeWindow"));
    setWindowTitle(tr("Family Tree"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    m_selectedOnly = new QCheckBox(tr("Only the &selected animat's ancestors"), this);
    m_summary = new QLabel(this);
    auto* exportButton = new QPushButton(tr("&Export..."), this);
    bar->addWidget(m_selectedOnly);
    bar->addWidget(m_summary, 1);
    bar->addWidget(exportButton);
    layout->addLayout(bar);
    m_canvas = new FamilyTreeCanvas(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_canvas);
    layout->addWidget(m_scroll, 1);
    resize(640, 480);

    // One shot per burst: however many births fall within the second, the tree is laid out once.
    // The check box bypasses the timer and refreshes at once.
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(1000);
    connect(&m_refreshTimer, &QTimer::timeout, this, &FamilyTreeWindow::Refresh);
    connect(m_selectedOnly, &QCheckBox::toggled, this, &FamilyTreeWindow::Refresh);
    connect(exportButton, &QPushButton::clicked, this, &FamilyTreeWindow::OnExport);
    connect(&m_selection, &Selection::Changed, this, &FamilyTreeWindow::RefreshSoon);
    connect(m_canvas, &FamilyTreeCanvas::MemberClicked, &m_selection, &Selection::Select);
    // The lineage is kept from the start, whether the window is shown or not.
    m_keeper.Attach(true);
    m_doc.AddObserver(&m_watch);
}

// Both registrations are undone before the members are destroyed, so the document is not left
// calling into a dead window. The document must outlive this window.
FamilyTreeWindow::~FamilyTreeWindow()
{
    m_doc.RemoveObserver(&m_watch);
    m_keeper.Detach();
}

// A running timer is left alone rather than restarted, since steady births would otherwise put the
// refresh off for ever. A hidden window skips the work, and showEvent makes up for it.
void FamilyTreeWindow::RefreshSoon()
{
    if (isVisible() && !m_refreshTimer.isActive()) {
        m_refreshTimer.start();
    }
}

void FamilyTreeWindow::Refresh()
{
    std::vector<Phylogeny::Individual> individuals;
    m_phylogeny.ForEachHeld([&individuals](const Phylogeny::Individual& i) { individuals.push_back(i); });
    // 0 asks for the whole tree. It stays 0 when the box is ticked but no animat is selected.
    std::int64_t only = 0;
    if (m_selectedOnly->isChecked() && m_selection.Animat() != nullptr) {
        only = m_phylogeny.IndividualAt(m_selection.Index());
    }
    FamilyTreeLayout layout = LayOutFamilyTree(individuals, m_doc.m_cycle, only);
    int members = 0;
    for (const FamilyTreeNode& node : layout.nodes) {
        members += node.member ? 1 : 0;
    }
    // The figures come from the layout, so they count the lives drawn. This has to happen before
    // the layout is moved into the canvas below.
    m_summary->setText(tr("%1 lives, %2 of them members, from cycle %3")
                           .arg(layout.nodes.size())
                           .arg(members)
                           .arg(layout.earliest));
    m_canvas->SetLayout(std::move(layout), m_selection.Animat() != nullptr ? m_selection.Index() : -1);
}

bool FamilyTreeWindow::ExportSvg(const QString& path, QString& error) const
{
    const QSize size = m_canvas->size().expandedTo(QSize(480, 360));
    return WriteSvgPicture(
        path, size, tr("Quorvel family tree"), [&](QPainter& painter) { m_canvas->Paint(painter, size); }, error);
}

// Writes the table straight from the phylogeny, so the check box does not narrow it, whereas the
// SVG shows the tree as last laid out.
bool FamilyTreeWindow::ExportCsv(const QString& path, QString& error) const
{
    return WriteExportText(path, m_phylogeny.Csv(), error);
}

void FamilyTreeWindow::OnExport()
{
    const std::optional<ExportChoice> choice =
        AskExportFile(this, tr("Export Family Tree"),
                      {{tr("SVG picture (*.svg)"), QStringLiteral("svg")},
                       {tr("ALife phylogeny table (*.csv)"), QStringLiteral("csv")}});
    if (!choice) {
        return;
    }
    QString error;
    // The type is an index into the list above: 0 is the SVG entry. Reordering the list means
    // changing this test.
    const bool done = choice->type == 0 ? ExportSvg(choice->path, error) : ExportCsv(choice->path, error);
    if (!done) {
        QMessageBox::warning(this, windowTitle(), error);
    }
}

void FamilyTreeWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
}

void FamilyTreeWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit Hidden();
}
