#pragma once
#include <array>

#include <QDockWidget>
#include <QTimer>

#include "world/stats_recorder.h"
#include "world/world_stats.h"

class QAreaSeries;
class QChart;
class TextStrip;
class QLineSeries;
class QValueAxis;
class QWidget;

// The statistics window: line charts of the whole run, one sample every
// interval of cycles. Members and living, mean energy, mean and largest
// generation, homogenesis, and the births, deaths and rams of each interval.
// Each line runs through the last sample of every bucket of the history (of
// every few buckets once there are more than kMostPoints); a pale band behind
// it spans the least and largest values they cover once the history has
// folded. Redrawn at most every two seconds, when a sample came. The values under the pointer show above the charts.
class StatsDock : public QDockWidget {
    Q_OBJECT
public:
    StatsDock(const StatsRecorder& recorder, QWidget* parent = nullptr);

    // The most points a chart line shows.
    static constexpr std::size_t kMostPoints = 512;

    // The chart line of a series.
    QLineSeries* Line(StatsSeries series) const { return m_lines[series]; }
    TextStrip* ValueLabel() const { return m_valueLabel; }

    // The report of the run, exactly as quorvel-sim --csv writes it.
    bool ExportCsv(const QString& path, QString& error) const;
    // The charts as a picture: SVG for a name ending in .svg, PNG otherwise.
    bool ExportPicture(const QString& path, QString& error);
    bool ExportPicture(const QString& path, bool svg, QString& error);

    // Redraws the charts from the history now, and soon.
    void Rebuild();
    void RebuildSoon();

    // Shows the values of the sample nearest to a cycle in the label.
    void ShowValuesAt(double cycle);
    // The figures of the world as it stands now: the label shows them
    // whenever the pointer is not over a chart, with "No samples yet" until
    // the history holds its first sample.
    void ShowNow(const WorldStats& now);
    // The pointer left the charts: the label states the world now again.
    void ShowNowAgain();
    // True once a chart has no sample to show: its axes carry no labels.
    bool ChartsEmpty() const { return m_empty; }
    // The axes of the charts, top to bottom (for the tests).
    std::vector<QValueAxis*> Axes() const;

private:
    struct Chart {
        QChart* chart = nullptr;
        QValueAxis* x = nullptr;
        QValueAxis* y = nullptr;
        std::vector<StatsSeries> series;
    };
    void AddChart(const QString& title, std::initializer_list<StatsSeries> series);
    QString NowText() const;
    static void SetAxis(QValueAxis* axis, double low, double high, bool nice);

    const StatsRecorder& m_recorder;
    QWidget* m_charts = nullptr;
    TextStrip* m_valueLabel = nullptr;
    std::vector<Chart> m_chartList;
    std::array<QLineSeries*, kSeriesCount> m_lines{};
    std::array<QLineSeries*, kSeriesCount> m_lows{};
    std::array<QLineSeries*, kSeriesCount> m_highs{};
    QTimer m_rebuildTimer;
    QWidget* m_scroll = nullptr;
    WorldStats m_now;
    bool m_hasNow = false;
    bool m_hovering = false;
    bool m_empty = true;
};
