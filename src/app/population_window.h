#pragma once
#include <vector>

#include <QTimer>
#include <QWidget>

#include "view/trait_histograms.h"
#include "world/world_observer.h"

class CQuorvelDoc;
class QLabel;

// The bars of the population's histograms, one chart per trait.
class HistogramCanvas : public QWidget {
    Q_OBJECT
public:
    explicit HistogramCanvas(QWidget* parent = nullptr);

    void SetHistograms(std::vector<TraitHistogram> histograms);
    const std::vector<TraitHistogram>& Histograms() const { return m_histograms; }
    void Paint(QPainter& painter, QSize size) const;
    QSize sizeHint() const override { return QSize(420, 520); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<TraitHistogram> m_histograms;
};

// Observe > Population: histograms of the members' energy, age,
// generation, speed and the genomes' distance to the most common genome,
// refreshed about once a second while the world runs; exports as CSV, PNG
// or SVG.
class PopulationWindow : public QWidget {
    Q_OBJECT
public:
    explicit PopulationWindow(CQuorvelDoc& doc, QWidget* parent = nullptr);
    ~PopulationWindow() override;

    HistogramCanvas* Canvas() const { return m_canvas; }
    void Refresh();
    void RefreshSoon();

    bool ExportCsv(const QString& path, QString& error) const;
    bool ExportPicture(const QString& path, bool svg, QString& error) const;
    void OnExport();

    static constexpr int kBins = 20;

signals:
    void Hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Watch : public WorldObserver {
    public:
        explicit Watch(PopulationWindow& owner) : m_owner(owner) {}
        void OnCycleDone(std::int32_t) override { m_owner.RefreshSoon(); }
        void OnMembersReplaced() override { m_owner.RefreshSoon(); }
        void OnMemberEdited(int) override { m_owner.RefreshSoon(); }

    private:
        PopulationWindow& m_owner;
    };

    CQuorvelDoc& m_doc;
    Watch m_watch{*this};
    HistogramCanvas* m_canvas = nullptr;
    QLabel* m_summary = nullptr;
    QTimer m_refreshTimer;
};
