#pragma once
#include <functional>

#include <QDockWidget>
#include <QTimer>

class BrainView;
class CQuorvelDoc;
class QLabel;
class Selection;

// The brain window: the selected animat's network at work, and beside it its
// genome words, its decoded sense genes, its mutation rate, generation, age,
// energy, identity number and, where the lineage knows them, its own number
// and its parents'. Redrawn after every drawn cycle, at most about thirty
// times a second.
class BrainDock : public QDockWidget {
    Q_OBJECT
public:
    BrainDock(CQuorvelDoc& doc, Selection& selection, QWidget* parent = nullptr);

    // Lines about the life in a place (its number, its parents), or empty.
    void SetLineageText(std::function<QString(int index)> text) { m_lineageText = std::move(text); }

    BrainView* View() const { return m_view; }
    QLabel* Details() const { return m_details; }

    // Shows the selected animat as it stands now.
    void Refresh();
    // Refreshes soon, once however often it is asked before then.
    void RefreshSoon();

private:
    CQuorvelDoc& m_doc;
    Selection& m_selection;
    BrainView* m_view = nullptr;
    QLabel* m_details = nullptr;
    QTimer m_refreshTimer;
    std::function<QString(int)> m_lineageText;
};
