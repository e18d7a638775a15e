/*
 * Shows the recorder's history as a column of charts below a strip of figures, and exports it as
 * data or as a picture. AddChart makes the line and band of each series once and files them by
 * series number; Rebuild then refills them from the buckets, and RebuildSoon gathers frequent
 * requests into one Rebuild. The strip has two sources, NowText for the present world and
 * ShowValuesAt for the cycle under the pointer, and m_hovering keeps the first from overwriting
 * the second.
 */
#include "stats_dock.h"

#include "figure_format.h"
#include "text_strip.h"

#include <algorithm>
#include <cmath>

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSvgGenerator>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

struct SeriesLook {
    const char* name;
    QColor colour;
};

// Indexed by StatsSeries, so the rows must follow the order of its values; a swapped row would
// give a curve the name and colour of another. QT_TRANSLATE_NOOP only marks the names, and tr()
// translates them when they are shown, under the same StatsDock context.
const SeriesLook kLooks[kSeriesCount] = {
    {QT_TRANSLATE_NOOP("StatsDock", "members"), QColor(90, 90, 90)},
    {QT_TRANSLATE_NOOP("StatsDock", "living"), QColor(30, 140, 60)},
    {QT_TRANSLATE_NOOP("StatsDock", "mean energy"), QColor(220, 140, 0)},
    {QT_TRANSLATE_NOOP("StatsDock", "mean generation"), QColor(60, 90, 200)},
    {QT_TRANSLATE_NOOP("StatsDock", "max generation"), QColor(150, 40, 170)},
    {QT_TRANSLATE_NOOP("StatsDock", "homogenesis"), QColor(0, 140, 150)},
    {QT_TRANSLATE_NOOP("StatsDock", "births"), QColor(30, 140, 60)},
    {QT_TRANSLATE_NOOP("StatsDock", "deaths"), QColor(190, 30, 30)},
    {QT_TRANSLATE_NOOP("StatsDock", "rams"), QColor(120, 80, 30)},
    {QT_TRANSLATE_NOOP("StatsDock", "distinct genomes"), QColor(200, 60, 120)},
    {QT_TRANSLATE_NOOP("StatsDock", "mean Hamming distance"), QColor(70, 120, 170)},
};

// A chart view that reports the cycle under the pointer.
class HoverChartView : public QChartView {
public:
    HoverChartView(QChart* chart, StatsDock* dock) : QChartView(chart), m_dock(dock)
    {
        setMouseTracking(true);
        setRenderHint(QPainter::Antialiasing);
        setMinimumHeight(128);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override
    {
        // Only x is used. It is a cycle, but rarely a whole one, and may lie between two samples.
        const QPointF value = chart()->mapToValue(event->position());
        m_dock->ShowValuesAt(value.x());
        QChartView::mouseMoveEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        // Without this the strip would stay on the last cycle pointed at, and m_hovering would go
        // on holding back new figures.
        m_dock->ShowNowAgain();
        QChartView::leaveEvent(event);
    }

private:
    StatsDock* m_dock;
};

QString Figure(double v, StatsSeries) { return FigureText(v); }

} // namespace

StatsDock::StatsDock(const StatsRecorder& recorder, QWidget* parent)
    : QDockWidget(tr("Statistics"), parent), m_recorder(recorder)
{
    // QMainWindow's saveState and restoreState recognise a dock by its object name, so a changed
    // name would no longer match a saved layout.
    setObjectName(QStringLiteral("statisticsDock"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_valueLabel = new TextStrip(4, body);
    m_valueLabel->setText(NowText());
    layout->addWidget(m_valueLabel);
    // The charts scroll when the window is shorter than they would like, so
    // that the dock never holds the main window taller than the screen.
    auto* scroll = new QScrollArea(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumHeight(96);
    m_scroll = scroll;
    // AddChart puts its views into this widget's layout, so both must exist before the first
    // AddChart call.
    m_charts = new QWidget(scroll);
    auto* chartLayout = new QVBoxLayout(m_charts);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(0);
    scroll->setWidget(m_charts);
    layout->addWidget(scroll, 1);
    setWidget(body);
    setMinimumWidth(340);

    // A series may appear in one chart only: m_lines, m_lows and m_highs have one slot for each,
    // and a second chart would take the slot over and leave the first without updates.
    AddChart(tr("Population"), {kSeriesMembers, kSeriesLiving});
    AddChart(tr("Energy"), {kSeriesMeanEnergy});
    AddChart(tr("Generation"), {kSeriesMeanGeneration, kSeriesMaxGeneration});
    AddChart(tr("Homogenesis"), {kSeriesHomogenesis});
    AddChart(tr("Events per %1 cycles").arg(recorder.Interval()), {kSeriesBirths, kSeriesDeaths, kSeriesRams});
    AddChart(tr("Distinct genomes"), {kSeriesDistinctGenomes});
    AddChart(tr("Genome bits that differ, per pair"), {kSeriesMeanHamming});

    m_rebuildTimer.setSingleShot(true);
    m_rebuildTimer.setInterval(2000);
    connect(&m_rebuildTimer, &QTimer::timeout, this, &StatsDock::Rebuild);
}

void StatsDock::AddChart(const QString& title, std::initializer_list<StatsSeries> series)
{
    Chart c;
    c.chart = new QChart();
    c.chart->setTitle(title);
    c.chart->setMargins(QMargins(2, 2, 2, 2));
    c.chart->legend()->setAlignment(Qt::AlignTop);
    QFont small = c.chart->legend()->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    c.chart->legend()->setFont(small);
    c.chart->legend()->setMarkerShape(QLegend::MarkerShapeRectangle);
    QFont titleFont = c.chart->titleFont();
    titleFont.setBold(true);
    c.chart->setTitleFont(titleFont);
    c.x = new QValueAxis(c.chart);
    c.y = new QValueAxis(c.chart);
    c.x->setTickCount(3);
    c.y->setTickCount(3);
    c.x->setLabelsFont(small);
    c.y->setLabelsFont(small);
    // No sample yet: no figures on the axes.
    c.x->setLabelsVisible(false);
    c.y->setLabelsVisible(false);
    c.chart->addAxis(c.x, Qt::AlignBottom);
    c.chart->addAxis(c.y, Qt::AlignLeft);
    for (StatsSeries s : series) {
        // An area series does not own its two edges, so they get the chart as parent. They are not
        // added to the chart themselves and show only as the rim of the band.
        auto* low = new QLineSeries(c.chart);
        auto* high = new QLineSeries(c.chart);
        auto* band = new QAreaSeries(high, low);
        QColor pale = kLooks[s].colour;
        pale.setAlpha(50);
        band->setBrush(pale);
        band->setPen(Qt::NoPen);
        // A series must be in the chart before an axis can be attached to it, and so must the
        // axis, which is why both axes were added above.
        c.chart->addSeries(band);
        band->attachAxis(c.x);
        band->attachAxis(c.y);
        auto* line = new QLineSeries(c.chart);
        line->setName(tr(kLooks[s].name));
        line->setPen(QPen(kLooks[s].colour, 1.5));
        c.chart->addSeries(line);
        line->attachAxis(c.x);
        line->attachAxis(c.y);
        m_lines[s] = line;
        m_lows[s] = low;
        m_highs[s] = high;
        c.series.push_back(s);
    }
    // The bands keep out of the legend.
    for (QLegendMarker* marker : c.chart->legend()->markers()) {
        // The plain lines fail this cast and keep their markers, which carry the series' names.
        if (qobject_cast<QAreaSeries*>(marker->series()) != nullptr) {
            marker->setVisible(false);
        }
    }
    auto* view = new HoverChartView(c.chart, this);
    m_charts->layout()->addWidget(view);
    m_chartList.push_back(c);
}

void StatsDock::RebuildSoon()
{
    // A running timer is left alone. Restarting it would put the rebuild off for as long as the
    // calls came less than two seconds apart. A hidden dock starts no timer.
    if (isVisible() && !m_rebuildTimer.isActive()) {
        m_rebuildTimer.start();
    }
}

// Refills all charts from the history. It does not ask whether the dock is visible, so it can be
// called directly for a picture.
void StatsDock::Rebuild()
{
    const StatsRecorder::History& history = m_recorder.GetHistory();
    const auto& buckets = history.Buckets();
    // A chart shows at most kMostPoints points: neighbouring buckets are
    // drawn as one, their band spanning both and their line through the later.
    const std::size_t step = (buckets.size() + kMostPoints - 1) / kMostPoints;
    for (const Chart& c : m_chartList) {
        double lo = 0.0;
        double hi = 0.0;
        bool any = false;
        for (StatsSeries s : c.series) {
            QList<QPointF> line;
            QList<QPointF> lows;
            QList<QPointF> highs;
            // Without buckets step is 0, and the test avoids a division by it; the loop below then
            // does not run at all.
            const qsizetype points = static_cast<qsizetype>(step == 0 ? 0 : (buckets.size() + step - 1) / step);
            line.reserve(points);
            lows.reserve(points);
            highs.reserve(points);
            for (std::size_t first = 0; first < buckets.size(); first += step) {
                const std::size_t end = std::min(buckets.size(), first + step);
                double least = buckets[first].min[s];
                double most = buckets[first].max[s];
                for (std::size_t i = first + 1; i < end; ++i) {
                    // One NaN makes the merged value NaN. A NaN in this bucket is taken over here,
                    // and one already in least stays, because std::min returns its first argument
                    // when the comparison is false. The line for most works the same way.
                    least = std::isnan(buckets[i].min[s]) ? buckets[i].min[s] : std::min(least, buckets[i].min[s]);
                    most = std::isnan(buckets[i].max[s]) ? buckets[i].max[s] : std::max(most, buckets[i].max[s]);
                }
                const auto& last = buckets[end - 1];
                const double x = static_cast<double>(last.lastCycle);
                line.append(QPointF(x, last.last[s]));
                lows.append(QPointF(x, least));
                highs.append(QPointF(x, most));
                for (double v : {least, most}) {
                    // NaN and infinite values would spoil the y range, so they are left out. If a
                    // chart has no finite value, any stays false, and its y axis keeps its range
                    // but loses its labels.
                    if (std::isfinite(v)) {
                        lo = any ? std::min(lo, v) : v;
                        hi = any ? std::max(hi, v) : v;
                        any = true;
                    }
                }
            }
            // Handing over the whole list at once spares the chart an update for each point.
            m_lines[s]->replace(line);
            m_lows[s]->replace(lows);
            m_highs[s]->replace(highs);
        }
        if (buckets.empty()) {
            // A new world: empty charts with unlabelled axes.
            SetAxis(c.x, 0.0, 1.0, false);
            SetAxis(c.y, 0.0, 1.0, false);
            c.x->setLabelsVisible(false);
            c.y->setLabelsVisible(false);
            continue;
        }
        const double first = static_cast<double>(buckets.front().lastCycle);
        const double last = static_cast<double>(buckets.back().lastCycle);
        // A single bucket would give a range of no width, so the axis spans at least one interval:
        // one sample at cycle 100 with an interval of 10 gives 100 to 110.
        SetAxis(c.x, first, std::max(last, first + static_cast<double>(m_recorder.Interval())), false);
        c.x->setLabelsVisible(true);
        if (any) {
            // Values from 10 to 60 get a pad of 4 and an axis from 6 to 64 before rounding. A flat
            // curve at 25 has no spread to take a share of and gets 2.5, so 22.5 to 27.5.
            const double pad = hi > lo ? (hi - lo) * 0.08 : std::max(1.0, std::fabs(hi) * 0.1);
            // Counts and other figures that are never negative keep their
            // axis at or above 0.
            SetAxis(c.y, lo >= 0.0 ? std::max(0.0, lo - pad) : lo - pad, hi + pad, true);
            // Rounding to nice numbers can move the lower end below 0 again, so the range is then
            // set once more without rounding.
            if (lo >= 0.0 && c.y->min() < 0.0) {
                SetAxis(c.y, 0.0, c.y->max(), false);
            }
        }
        c.y->setLabelsVisible(any);
    }
    m_empty = buckets.empty();
    if (!m_hovering) {
        m_valueLabel->setText(NowText());
    }
}

void StatsDock::SetAxis(QValueAxis* axis, double low, double high, bool nice)
{
    // applyNiceNumbers can change the tick count as well as the range, so every call starts from 3
    // again. The label format comes last because it is worked out from the final range and ticks.
    axis->setTickCount(3);
    axis->setRange(low, high);
    if (nice) {
        axis->applyNiceNumbers();
    }
    axis->setLabelFormat(AxisLabelFormat(axis->min(), axis->max(), axis->tickCount()));
}

// Each chart gives its x axis and then its y axis, in the order in which the charts were added.
std::vector<QValueAxis*> StatsDock::Axes() const
{
    std::vector<QValueAxis*> axes;
    for (const Chart& c : m_chartList) {
        axes.push_back(c.x);
        axes.push_back(c.y);
    }
    return axes;
}

void StatsDock::ShowNow(const WorldStats& now)
{
    // The figures are stored even while the pointer is on a chart, so ShowNowAgain has the latest
    // ones to show.
    m_now = now;
    m_hasNow = true;
    if (!m_hovering) {
        m_valueLabel->setText(NowText());
    }
}

void StatsDock::ShowNowAgain()
{
    m_hovering = false;
    m_valueLabel->setText(NowText());
}

QString StatsDock::NowText() const
{
    QString text;
    if (m_hasNow) {
        // Each figure carries its series, because births, deaths and rams are left out here and a
        // position in this list is therefore not always a row of kLooks.
        const std::pair<StatsSeries, double> figures[] = {
            {kSeriesMembers, double(m_now.members)},
            {kSeriesLiving, double(m_now.living)},
            {kSeriesMeanEnergy, m_now.meanEnergy},
            {kSeriesMeanGeneration, m_now.meanGeneration},
            {kSeriesMaxGeneration, m_now.maxGeneration},
            {kSeriesHomogenesis, m_now.homogenesis},
            {kSeriesDistinctGenomes, double(m_now.distinctGenomes)},
            {kSeriesMeanHamming, m_now.meanHamming},
        };
        text = tr("Cycle %1:").arg(m_now.cycle);
        for (std::size_t s = 0; s < std::size(figures); ++s) {
            text += QStringLiteral(" %1 %2").arg(tr(kLooks[figures[s].first].name), FigureText(figures[s].second));
            text += s + 1 < std::size(figures) ? QStringLiteral(",") : QString();
        }
    }
    // Until the first sample the charts are empty, and this note says why, below the present
    // figures or alone if there are none yet.
    if (m_recorder.GetHistory().Buckets().empty()) {
        const QString none = tr("No samples yet: a sample is taken every %1 cycles.").arg(m_recorder.Interval());
        text = text.isEmpty() ? none : text + QLatin1Char('\n') + none;
    }
    return text;
}

// Searches the buckets and not the drawn points, so it can report a cycle that the chart has
// merged into a neighbour. The search relies on the buckets being in rising order of lastCycle.
void StatsDock::ShowValuesAt(double cycle)
{
    const auto& buckets = m_recorder.GetHistory().Buckets();
    // Leaves before m_hovering is set, so the strip keeps showing the present figures and the note
    // about samples.
    if (buckets.empty()) {
        return;
    }
    m_hovering = true;
    auto it = std::lower_bound(buckets.begin(), buckets.end(), cycle,
                               [](const auto& b, double c) { return static_cast<double>(b.lastCycle) < c; });
    if (it == buckets.end()) {
        --it;
    } else if (it != buckets.begin()) {
        auto before = std::prev(it);
        // Picks the nearer neighbour. With buckets at 100 and 200, cycle 140 is 40 from the first
        // and 60 from the second and gives 100; at 150 the distances are equal and the later one
        // stays.
        if (cycle - static_cast<double>(before->lastCycle) < static_cast<double>(it->lastCycle) - cycle) {
            it = before;
        }
    }
    QString text = tr("Cycle %1:").arg(it->lastCycle);
    for (std::size_t s = 0; s < kSeriesCount; ++s) {
        text += QStringLiteral(" %1 %2").arg(tr(kLooks[s].name), Figure(it->last[s], static_cast<StatsSeries>(s)));
        text += s + 1 < kSeriesCount ? QStringLiteral(",") : QString();
    }
    // A bucket can stand for several samples, while the figures above are those of its last one.
    if (it->samples > 1) {
        text += tr(" (the last of %1 samples)").arg(it->samples);
    }
    m_valueLabel->setText(text);
}

bool StatsDock::ExportCsv(const QString& path, QString& error) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        return false;
    }
    const std::string csv = m_recorder.Csv();
    // A short write counts as a failure. The flush brings out errors that QFile's buffer would
    // otherwise hide until close(), which returns nothing. The file was truncated on opening, so
    // its old content is gone even when this fails.
    if (file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size())
        || !file.flush()) {
        error = file.errorString();
        return false;
    }
    file.close();
    return true;
}

bool StatsDock::ExportPicture(const QString& path, QString& error)
{
    // The ending alone decides, in either case of letters: "a.SVG" gives an SVG, any other name a
    // PNG.
    return ExportPicture(path, path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive), error);
}

bool StatsDock::ExportPicture(const QString& path, bool svgFormat, QString& error)
{
    // The charts may be up to two seconds behind the recorder, or further if the dock was hidden,
    // so they are refilled first.
    Rebuild();
    const QSize size = m_charts->size().expandedTo(QSize(400, 500));
    if (svgFormat) {
        QSvgGenerator svg;
        svg.setFileName(path);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(tr("Quorvel statistics"));
        QPainter painter;
        if (!painter.begin(&svg)) {
            error = tr("Cannot write %1.").arg(path);
            return false;
        }
        m_charts->render(&painter);
        // Ending the painter completes the SVG document, so it has to come before the look at the
        // file.
        painter.end();
        if (!QFile::exists(path)) {
            error = tr("Cannot write %1.").arg(path);
            return false;
        }
        return true;
    }
    QPixmap picture = m_charts->grab();
    // The format is named outright, so a path with another ending, or with none, still gets a PNG.
    if (!picture.save(path, "PNG")) {
        error = tr("Cannot write %1.").arg(path);
        return false;
    }
    return true;
}
