// The Family Tree and Population windows.
#include <QCheckBox>
#include <QLabel>
#include <QProcess>

#include "animat/animat.h"
#include "command_ids.h"
#include "family_tree_window.h"
#include "gui_fixture.h"
#include "observe_controller.h"
#include "population_window.h"
#include "selection.h"
#include "view/trait_histograms.h"
#include "world_tools.h"

namespace {

// Counts by m_cycle and not by calls, so an IdleStep that completes no cycle is simply repeated.
// The target is relative to the current cycle: called at 900 with 300, it stops once m_cycle
// reaches 1200. The world is left paused, so a test reads values that belong to one cycle.
void RunCycles(ShownWorld& w, int cycles)
{
    w.doc.m_paused = 0;
    const std::int32_t end = w.doc.m_cycle + cycles;
    while (w.doc.m_cycle < end) {
        w.View().IdleStep();
    }
    w.doc.m_paused = 1;
}

// A file that cannot be opened gives an empty array, the same as an empty file. A comparison of
// two results therefore also needs a check that something was written.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QtTest runs the private slots as tests, apart from init and the function ending in _data. Tests
// that need a world build their own ShownWorld, so none depends on cycles run by another.
class TestBenchWindows : public QObject {
    Q_OBJECT

private slots:
    void init() { UseTestSettings(); }

    // The tree's table is the runner's --phylogeny-living table of the same
    // world, row for row.
    void familyTreeKeepsTheRunnersPhylogeny()
    {
        QTemporaryDir dir;
        const QString runner = dir.filePath(QStringLiteral("runner.csv"));
        QProcess sim;
        // QUORVEL_SIM must hold the path of the runner. If it is unset the program name is empty,
        // nothing starts, and waitForFinished returns false.
        sim.start(qEnvironmentVariable("QUORVEL_SIM"),
                  {QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--cycles"), QStringLiteral("3000"),
                   QStringLiteral("--phylogeny-living"), runner});
        QVERIFY(sim.waitForFinished(60000));
        QCOMPARE(sim.exitCode(), 0);
        ShownWorld w;
        // The byte comparison holds only if this world starts as the runner's seed 1 does and runs
        // the same 3000 cycles. A change to either number must be made on both sides.
        RunCycles(w, 3000);
        FamilyTreeWindow* tree = w.frame->Tools().FamilyTree();
        const QString mine = dir.filePath(QStringLiteral("tree.csv"));
        QString error;
        QVERIFY2(tree->ExportCsv(mine, error), qPrintable(error));
        QCOMPARE(ReadBytes(mine), ReadBytes(runner));
        // Also rules out that the two files were equal because both were empty.
        QVERIFY(ReadBytes(mine).contains(",\"[")); // births happened: rows with two parents
        w.doc.SetModifiedFlag(false);
    }

    // Every member is a leaf of its own; a child is born after its parent;
    // a click on a member's line selects it.
    void familyTreeShowsTheMembersAndSelectsOnClick()
    {
        ShownWorld w;
        RunCycles(w, 900);
        w.frame->Action(ID_OBSERVE_FAMILY_TREE)->trigger();
        FamilyTreeWindow* tree = w.frame->Tools().FamilyTree();
        QVERIFY(tree->isVisible());
        // Qt may deliver the show later than the call; the click further down needs a window that
        // is on screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(tree));
        const FamilyTreeLayout& layout = tree->Canvas()->Layout();
        // Both are sets, so their sizes reach m_count only if no member appears twice and no two
        // members share an x.
        QSet<int> members;
        QSet<double> places;
        for (const FamilyTreeNode& node : layout.nodes) {
            if (node.member) {
                members.insert(node.individual.member);
                places.insert(node.x);
            }
            // firstParent is an index into layout.nodes, negative for a founder. Equal origins
            // pass the comparison.
            if (node.firstParent >= 0) {
                QVERIFY(layout.nodes[static_cast<std::size_t>(node.firstParent)].individual.origin
                        <= node.individual.origin);
            }
        }
        QCOMPARE(members.size(), w.doc.m_count);
        QCOMPARE(places.size(), w.doc.m_count);

        const FamilyTreeNode* pick = nullptr;
        for (const FamilyTreeNode& node : layout.nodes) {
            if (node.member && node.individual.member == 9) {
                pick = &node;
            }
        }
        QVERIFY(pick != nullptr);
        // The point lies on the member's own x, three pixels up from the y of the current cycle,
        // where a living member's line is still drawn.
        const QPoint at(qRound(tree->Canvas()->LineX(*pick)), qRound(tree->Canvas()->TimeY(layout.now)) - 3);
        QTest::mouseClick(tree->Canvas(), Qt::LeftButton, {}, at);
        QCOMPARE(w.frame->Observe().GetSelection().Index(), 9);

        // Only the selected animat's ancestry.
        tree->SelectedOnly()->setChecked(true);
        const FamilyTreeLayout& only = tree->Canvas()->Layout();
        QVERIFY(only.nodes.size() < layout.nodes.size() || layout.nodes.size() == only.nodes.size());
        int shownMembers = 0;
        for (const FamilyTreeNode& node : only.nodes) {
            shownMembers += node.member ? 1 : 0;
        }
        // Ancestors may still be drawn as nodes, but just the selected animat counts as a member
        // here.
        QCOMPARE(shownMembers, 1);

        QTemporaryDir dir;
        QString error;
        const QString svg = dir.filePath(QStringLiteral("tree.svg"));
        QVERIFY2(tree->ExportSvg(svg, error), qPrintable(error));
        QVERIFY(ReadBytes(svg).contains("<svg"));
        // The same action toggles the window: the first trigger showed it, this one hides it.
        w.frame->Action(ID_OBSERVE_FAMILY_TREE)->trigger();
        QVERIFY(!tree->isVisible());
        w.doc.SetModifiedFlag(false);
    }

    void familyTreeLayoutOfAKnownLineage()
    {
        // 1 and 2 found (1 ended); 3 = child of 1 and 2 (ended), 4 and 5
        // children of 3.
        std::vector<Phylogeny::Individual> lives = {
            {1, 0, 0, 0, 40, 0.0, 1, 0, 0}, {2, 0, 0, 0, -1, 0.0, 2, 1, 0},
            {3, 1, 2, 10, 50, 1.0, 1, 2, 0}, {4, 3, 0, 20, -1, 2.0, 1, 2, 0},
            {5, 3, 1, 30, -1, 2.0, 1, 3, 0},
        };
        const FamilyTreeLayout layout = LayOutFamilyTree(lives, 100);
        // The leaves are the living: 2, 4 and 5, whose end is -1.
        QCOMPARE(layout.leaves, 3);
        QCOMPARE(layout.earliest, std::int64_t{0});
        // Parents are given as positions in nodes, not as ids: individual 3 is at position 2, its
        // parents 1 and 2 at positions 0 and 1.
        QCOMPARE(layout.nodes[2].firstParent, 0);
        QCOMPARE(layout.nodes[2].secondParent, 1);
        // Individual 5 names 1 as its second parent, yet 1 stands above 3 alone, so a
        // second-parent link does not move a node.
        QCOMPARE(layout.nodes[0].x, layout.nodes[2].x); // one child: straight down
        QCOMPARE(layout.nodes[2].x, (layout.nodes[3].x + layout.nodes[4].x) / 2);
        const FamilyTreeLayout only = LayOutFamilyTree(lives, 100, 4);
        // The ancestry follows both parents, so 2 is kept although it is only a second parent; 5,
        // the sibling of 4, drops out.
        QCOMPARE(only.nodes.size(), std::size_t{4}); // 4, 3, 1, 2
        // A member with children of its own keeps a place of its own.
        lives[0].destruction = -1;
        const FamilyTreeLayout withParent = LayOutFamilyTree(lives, 100);
        // Now 1 is living too, so the leaves are 1, 2, 4 and 5, and 1 no longer takes its x from
        // 3.
        QCOMPARE(withParent.leaves, 4);
        QVERIFY(withParent.nodes[0].x != withParent.nodes[2].x);
    }

    // QtTest pairs this with the test of the same name and runs that test once for each row. The
    // column names and types must match the QFETCH lines there.
    void histogramsCountEveryMember_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<int>("bins");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<int>("apart");
        // The range 0 to 3 in two bins gives a width of 1.5: 0 and 1 fall in the first, 2 and 3 in
        // the second.
        QTest::newRow("spread") << QList<double>{0, 1, 2, 3} << 2 << QList<int>{2, 2} << 0;
        // With a width of 2, the value 10 would come out as bin 5, one past the end, so the
        // maximum has to go into bin 4.
        QTest::newRow("the largest in the last bin") << QList<double>{0, 10} << 5 << QList<int>{1, 0, 0, 0, 1} << 0;
        // Low equals high, so the bin width is zero and the values must go to the first bin
        // without a division by it.
        QTest::newRow("all alike") << QList<double>{4, 4, 4} << 3 << QList<int>{3, 0, 0} << 0;
        QTest::newRow("not finite apart") << QList<double>{1, std::nan(""), 2, INFINITY} << 2 << QList<int>{1, 1} << 2;
    }

    void histogramsCountEveryMember()
    {
        QFETCH(QList<double>, values);
        QFETCH(int, bins);
        QFETCH(QList<int>, counts);
        QFETCH(int, apart);
        const TraitHistogram h = MakeHistogram("x", std::vector<double>(values.begin(), values.end()), bins);
        QCOMPARE(QList<int>(h.counts.begin(), h.counts.end()), counts);
        QCOMPARE(h.nonFinite, apart);
        // Total includes the values kept apart: in the last row 1 + 1 in bins plus 2 not finite
        // makes 4.
        QCOMPARE(h.Total(), int(values.size()));
    }

    // The window's histograms are the members' traits, refreshed while the
    // world runs, and export as CSV, PNG and SVG.
    void populationWindowFollowsTheWorld()
    {
        ShownWorld w;
        RunCycles(w, 300);
        w.frame->Action(ID_OBSERVE_POPULATION)->trigger();
        PopulationWindow* window = w.frame->Tools().Population();
        QVERIFY(window->isVisible());
        const std::vector<TraitHistogram>& shown = window->Canvas()->Histograms();
        QCOMPARE(int(shown.size()), int(kTraitCount));
        double least = w.doc.m_animats[0]->m_energy;
        double most = least;
        for (int i = 0; i < w.doc.m_count; ++i) {
            least = std::min(least, w.doc.m_animats[i]->m_energy);
            most = std::max(most, w.doc.m_animats[i]->m_energy);
        }
        QCOMPARE(shown[kTraitEnergy].low, least);
        QCOMPARE(shown[kTraitEnergy].high, most);
        for (const TraitHistogram& h : shown) {
            QCOMPARE(h.Total(), int(w.doc.m_count));
        }
        // The most common genome is at distance 0 from itself.
        QVERIFY(shown[kTraitGenomeDistance].low == 0.0);

        w.doc.m_paused = 0;
        const std::int32_t before = w.doc.m_cycle;
        const QString old = QStringLiteral("Cycle %1:").arg(before);
        QVERIFY(window->findChild<QLabel*>()->text().startsWith(old));
        // The comma expression steps the world once per poll and then looks at the label, until
        // the text changes or five seconds pass. The colon in the prefix matters: "Cycle 300:"
        // does not match "Cycle 3001:".
        QTRY_VERIFY_WITH_TIMEOUT((w.View().IdleStep(), !window->findChild<QLabel*>()->text().startsWith(old)), 5000);
        w.doc.m_paused = 1;

        QTemporaryDir dir;
        QString error;
        const QString csv = dir.filePath(QStringLiteral("p.csv"));
        QVERIFY2(window->ExportCsv(csv, error), qPrintable(error));
        const QByteArray rows = ReadBytes(csv);
        QVERIFY(rows.startsWith("trait,bin_low,bin_high,count\n"));
        // One header line and one line for each bin of each trait, each ended by a newline: 3
        // traits of 10 bins would give 31.
        QCOMPARE(rows.count('\n'), 1 + int(kTraitCount) * PopulationWindow::kBins);
        QVERIFY2(window->ExportPicture(dir.filePath(QStringLiteral("p.png")), false, error), qPrintable(error));
        QVERIFY(ReadBytes(dir.filePath(QStringLiteral("p.png"))).startsWith("\x89PNG"));
        QVERIFY2(window->ExportPicture(dir.filePath(QStringLiteral("p.svg")), true, error), qPrintable(error));
        QVERIFY(ReadBytes(dir.filePath(QStringLiteral("p.svg"))).contains("<svg"));
        w.doc.SetModifiedFlag(false);
    }
};

// The class with Q_OBJECT lives in this source file, so the generated .moc has to be included here
// for its slots to be found and linked.
QTEST_MAIN(TestBenchWindows)
#include "test_bench_windows.moc"
