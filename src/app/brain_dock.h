#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <QDockWidget>
#include <QTimer>

class BrainView;
class CQuorvelDoc;
class QLabel;
class Selection;

// The brain window: the selected animat's network at work, and beside it its
// genome words, its decoded sense genes, its mutation rate, generation, age,
// energy, identity number and, where the lineage knows them, its own number
// and its parents'. Redrawn after every drawn cycle, at most five times a
// second.
class BrainDock : public QDockWidget {
    Q_OBJECT
public:
    BrainDock(CQuorvelDoc& doc, Selection& selection, QWidget* parent = nullptr);

    // Lines about the life in a place (its number, its parents), or empty.
    void SetLineageText(std::function<QString(int index)> text) { m_lineageText = std::move(text); }

    BrainView* View() const { return m_view; }
    // The lines that change with every cycle (age, energy and so on), and
    // those that change only with a new life in the body (genome, senses).
    QLabel* State() const { return m_state; }
    QLabel* Details() const { return m_details; }
    // Both, as one text.
    QString Text() const;

    // Shows the selected animat as it stands now.
    void Refresh();
    // Refreshes soon, once however often it is asked before then.
    void RefreshSoon();

private:
    CQuorvelDoc& m_doc;
    Selection& m_selection;
    BrainView* m_view = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_details = nullptr;
    // What the details were made from, so they are made again only when it
    // changes.
    int m_detailsIndex = -2;
    std::vector<std::uint16_t> m_detailsGenome;
    bool m_detailsReused = false;
    QTimer m_refreshTimer;
    std::function<QString(int)> m_lineageText;
};
