#pragma once
#include <QTimer>
#include <QWidget>

#include "view/family_tree_layout.h"
#include "world/phylogeny.h"
#include "world/phylogeny_watch.h"
#include "world/world_observer.h"

class CQuorvelDoc;
class QCheckBox;
class QLabel;
class QPainter;
class QScrollArea;
class Selection;

// The picture of a family tree: each life a line from its birth down to its
// end, the members' lines to the bottom, coloured by family; a click on a
// member's line asks for it to be selected.
class FamilyTreeCanvas : public QWidget {
    Q_OBJECT
public:
    explicit FamilyTreeCanvas(QWidget* parent = nullptr);

    void SetLayout(FamilyTreeLayout layout, int selectedMember);
    const FamilyTreeLayout& Layout() const { return m_layout; }
    // Where a node's line stands across, in the canvas's pixels.
    double LineX(const FamilyTreeNode& node) const;
    double TimeY(std::int64_t cycle) const;
    // The member whose line is nearest a point, -1 when none is near.
    int MemberAt(QPointF point) const;
    // Draws the tree into a painter over a rectangle of the given size.
    void Paint(QPainter& painter, QSize size) const;

    QSize sizeHint() const override;

signals:
    void MemberClicked(int member);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    FamilyTreeLayout m_layout;
    int m_selected = -1;
};

// Observe > Family Tree: the ancestry of the living, or of the selected
// animat, from the lineage the program keeps while the world runs (the
// members and their ancestors, as quorvel-sim --phylogeny-living writes it).
// Exports the picture as SVG and the table as the ALife phylogeny CSV.
class FamilyTreeWindow : public QWidget {
    Q_OBJECT
public:
    FamilyTreeWindow(CQuorvelDoc& doc, Selection& selection, QWidget* parent = nullptr);
    ~FamilyTreeWindow() override;

    const Phylogeny& GetPhylogeny() const { return m_phylogeny; }
    FamilyTreeCanvas* Canvas() const { return m_canvas; }
    QCheckBox* SelectedOnly() const { return m_selectedOnly; }

    // Lays the tree out again from the phylogeny now, and soon.
    void Refresh();
    void RefreshSoon();

    bool ExportSvg(const QString& path, QString& error) const;
    bool ExportCsv(const QString& path, QString& error) const;
    void OnExport();

signals:
    void Hidden();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Watch : public WorldObserver {
    public:
        explicit Watch(FamilyTreeWindow& owner) : m_owner(owner) {}
        void OnBirth(const Birth&) override { m_owner.RefreshSoon(); }
        void OnMembersReplaced() override { m_owner.RefreshSoon(); }

    private:
        FamilyTreeWindow& m_owner;
    };

    CQuorvelDoc& m_doc;
    Selection& m_selection;
    Phylogeny m_phylogeny{Phylogeny::Form::kLiving};
    PhylogenyWatch m_keeper;
    Watch m_watch{*this};
    FamilyTreeCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    QCheckBox* m_selectedOnly = nullptr;
    QLabel* m_summary = nullptr;
    QTimer m_refreshTimer;
};
