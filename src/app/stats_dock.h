#pragma once
#include <array>

#include <QDockWidget>
#include <QTimer>

#include "world/stats_recorder.h"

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

    // Redraws the charts from the history now, and soon.
    void Rebuild();
    void RebuildSoon();

    // Shows the values of the sample nearest to a cycle in the label.
    void ShowValuesAt(double cycle);

private:
    struct Chart {
        QChart* chart = nullptr;
        QValueAxis* x = nullptr;
        QValueAxis* y = nullptr;
        std::vector<StatsSeries> series;
    };
    void AddChart(const QString& title, std::initializer_list<StatsSeries> series);

    const StatsRecorder& m_recorder;
    QWidget* m_charts = nullptr;
    TextStrip* m_valueLabel = nullptr;
    std::vector<Chart> m_chartList;
    std::array<QLineSeries*, kSeriesCount> m_lines{};
    std::array<QLineSeries*, kSeriesCount> m_lows{};
    std::array<QLineSeries*, kSeriesCount> m_highs{};
    QTimer m_rebuildTimer;
};
