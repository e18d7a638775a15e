/*
 * Shows the selected animat in a dock: its brain picture beside two labels, one for figures that
 * move with the cycles and one for what the genome decides. A changed selection calls Refresh at
 * once, while RefreshSoon goes through a 200 ms single-shot timer. Refresh reads the animat from
 * the selection, hands its brain to the view and sets the state label when its text differs. The
 * costlier details are rebuilt only when the index, the reused flag or the genome differs from the
 * copy kept last time.
 */
#include "brain_dock.h"

#include "figure_format.h"

#include <cmath>

#include <QFontDatabase>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include "animat/animat.h"
#include "brain_view.h"
#include "selection.h"
#include "world/quorvel_doc.h"

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

QString Degrees(double radians) { return QString::number(radians * kDegreesPerRadian, 'f', 1) + QChar(0x00b0); }

// The chance that mutation flips one bit of a child's word, for a rate word.
double FlipChance(GeneWord rate) { return (static_cast<double>(rate / 4) + 1.0) / 16384.0; }

QString GenomeWords(const CAnimat& animat)
{
    QString words;
    for (std::size_t i = 0; i < animat.m_genome.size(); ++i) {
        if (i > 0) {
            // Eight words to a row: word 0 (mutation) and the seven sense words fill the first, so
            // the brain's words start on the second.
            words += (i % 8 == 0) ? QStringLiteral("<br>") : QStringLiteral(" ");
        }
        // Padded to four hexadecimal digits, so 10 shows as 000a and the columns line up.
        words += QStringLiteral("%1").arg(animat.m_genome[i], 4, 16, QLatin1Char('0'));
    }
    return words;
}

} // namespace

BrainDock::BrainDock(CQuorvelDoc& doc, Selection& selection, QWidget* parent)
    : QDockWidget(tr("Brain"), parent), m_doc(doc), m_selection(selection)
{
    // QMainWindow's saveState and restoreState know a dock by this name; changing it orphans a
    // saved place.
    setObjectName(QStringLiteral("brainDock"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    m_view = new BrainView(splitter);
    auto* text = new QWidget(splitter);
    auto* layout = new QVBoxLayout(text);
    layout->setContentsMargins(4, 4, 4, 4);
    m_state = new QLabel(text);
    // Plain text: it is set anew many times a second, and rich text would be
    // laid out again each time.
    m_state->setTextFormat(Qt::PlainText);
    // A fixed size: new text then asks for no new layout of the window.
    m_state->setFixedSize(460, m_state->fontMetrics().lineSpacing() * 4 + 4);
    m_state->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_details = new QLabel(text);
    m_details->setTextFormat(Qt::RichText);
    m_details->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_details->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_state);
    layout->addWidget(m_details, 1);
    auto* scroll = new QScrollArea(splitter);
    scroll->setWidget(text);
    scroll->setWidgetResizable(true);
    // Setting the text widget in the scroll area took it out of the splitter. These two calls fix
    // the order, view at 0 and scroll area at 1, on which the stretch factors and sizes below
    // rely.
    splitter->addWidget(m_view);
    splitter->addWidget(scroll);
    scroll->setMinimumWidth(320);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({300, 450});
    setWidget(splitter);

    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(200);
    connect(&m_refreshTimer, &QTimer::timeout, this, &BrainDock::Refresh);
    connect(&m_selection, &Selection::Changed, this, &BrainDock::Refresh);
    Refresh();
}

void BrainDock::RefreshSoon()
{
    // A pending timer is left alone: restarting it would push the timeout back, and requests less
    // than 200 ms apart would never be served.
    if (isVisible() && !m_refreshTimer.isActive()) {
        m_refreshTimer.start();
    }
}

QString BrainDock::Text() const
{
    // The second half is HTML source, since QLabel::text returns the markup it was given.
    return m_state->text() + QLatin1Char('\n') + m_details->text();
}

void BrainDock::Refresh()
{
    const CAnimat* animat = m_selection.Animat();
    if (animat == nullptr || !animat->IsBuilt()) {
        m_view->ShowBrain(nullptr);
        m_state->setText(tr("Double-click an animat, click one while the world is paused,\nor use "
                            "Observe \u25b8 Select Fittest or Select Oldest."));
        m_details->clear();
        // Forgets which animat the details belonged to; otherwise choosing the same one again
        // would match the old key and leave the cleared label empty.
        m_detailsIndex = -2;
        return;
    }
    m_view->ShowBrain(&animat->m_brain);
    const CNeuralGlidon& n = *animat;

    // What changes from cycle to cycle.
    QString state = tr("Animat %1, identity number %2").arg(m_selection.Index()).arg(animat->m_id);
    // The callback is optional, and calling an empty std::function throws.
    if (m_lineageText) {
        const QString lineage = m_lineageText(m_selection.Index());
        if (!lineage.isEmpty()) {
            state += QLatin1Char('\n') + lineage;
        }
    }
    // Tested before the energy, because after a reuse the body's energy is that of the newborn and
    // says nothing about the selected life.
    if (m_selection.BodyReused()) {
        state += QLatin1Char('\n')
            + tr("The selected life ended: its body was reused by a birth in cycle %1.").arg(m_selection.ReusedAtCycle());
    } else if (!(animat->m_energy > 0.0)) {
        // The negated comparison also brings a NaN energy here, not just zero and below.
        state += QLatin1Char('\n') + tr("Dead.");
    }
    state += QLatin1Char('\n')
        + tr("Generation %1   age %2   energy %3")
              .arg(FigureText(n.m_generation))
              .arg(animat->m_age)
              .arg(FigureText(animat->m_energy));
    if (m_state->text() != state) {
        m_state->setText(state);
    }

    // What changes only with a new genome in the body.
    if (m_detailsIndex == m_selection.Index() && m_detailsReused == m_selection.BodyReused()
        && m_detailsGenome == animat->m_genome) {
        return;
    }
    m_detailsIndex = m_selection.Index();
    m_detailsReused = m_selection.BodyReused();
    // A copy, so that a birth which overwrites the genome in the same body shows up as a
    // difference at the next refresh.
    m_detailsGenome = animat->m_genome;
    QString text = QStringLiteral("<table cellspacing=0 cellpadding=1>");
    auto row = [&text](const QString& name, const QString& value) {
        // Both values go in with one arg call, so a percent sign and digit inside a name or value
        // is not taken for a placeholder.
        text += QStringLiteral("<tr><td>%1</td><td>&nbsp;%2</td></tr>").arg(name, value);
    };
    // Word 0 exists, since IsBuilt has ruled out an empty genome. FlipChance divides it as an
    // integer: 0 to 3 all give 1/16384, 4 gives 2/16384 and 65535 gives exactly 1.
    const GeneWord rate = animat->m_genome[0];
    row(tr("Mutation rate"), tr("%1 (each bit flips with chance %2)").arg(rate).arg(FigureText(FlipChance(rate))));
    row(tr("Centre sector"), tr("%1 wide, reach %2").arg(Degrees(n.m_centreWidth)).arg(FigureText(n.m_centreRange)));
    row(tr("Side sectors"), tr("%1 wide from %2, reach %3")
                                .arg(Degrees(n.m_peripheralWidth), Degrees(n.m_peripheralOffset))
                                .arg(FigureText(n.m_peripheralRange)));
    row(tr("Rear cone"), tr("%1 either side").arg(Degrees(n.m_rearHalfAngle)));
    row(tr("Energy sense"), tr("on above %1").arg(FigureText(n.m_energyThreshold)));
    const CBrain& brain = animat->m_brain;
    int links = 0;
    for (const BrainNode& node : brain.m_nodes) {
        links += node.linkCount;
    }
    row(tr("Brain"), tr("%1 nodes (%2 hidden), %3 links").arg(brain.m_nodeCount).arg(brain.m_hiddenCount).arg(links));
    text += QStringLiteral("</table>");
    text += QStringLiteral("<b>") + tr("Genome") + QStringLiteral("</b><br><tt>") + GenomeWords(*animat)
        + QStringLiteral("</tt>");
    m_details->setText(text);
}
