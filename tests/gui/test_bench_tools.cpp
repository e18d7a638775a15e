// The bench's tools: the ring on the selected animat, the human glidon's
// mark, Zoom to Fit, Zoom to Selection, Refresh, Run Until and the notice of
// an Intercourse world that died out.
#include <QStatusBar>

#include "animat/animat.h"
#include "command_ids.h"
#include "io/world_bytes.h"
#include "glidon/human_glidon.h"
#include "gui_fixture.h"
#include "observe_controller.h"
#include "selection.h"
#include "view/view_mapping.h"
#include "world/stop_condition.h"
#include "world_tools.h"

namespace {

// Runs the window's world through the idle-time step until it pauses or
// the cycles are done.
void RunWhileRunning(ShownWorld& w, int most)
{
    for (int i = 0; i < most && !w.doc.m_paused; ++i) {
        w.View().IdleStep();
    }
}

// Whether every member stands inside the view with the mapping as drawn.
bool AllInView(ShownWorld& w)
{
    for (int i = 0; i < w.doc.m_count; ++i) {
        const CAnimat& a = *w.doc.m_animats[i];
        WindowPoint p;
        if (!WorldToWindowChecked(w.doc.m_glidonParams, a.m_x, a.m_y, p) || p.x < 0 || p.y < 0
            || p.x >= w.View().width() || p.y >= w.View().height()) {
            return false;
        }
    }
    return true;
}

// Scatters the members far from the centre, as after millions of cycles.
void Scatter(CQuorvelDoc& doc, double by)
{
    for (int i = 0; i < doc.m_count; ++i) {
        doc.m_animats[i]->m_x = doc.m_animats[i]->m_x * by + 1.5;
        doc.m_animats[i]->m_y = doc.m_animats[i]->m_y * by - 0.7;
    }
}

} // namespace

class TestBenchTools : public QObject {
    Q_OBJECT

private slots:
    void init() { UseTestSettings(); }

    // The ring stands where the selected animat was drawn and follows it;
    // it is painted on the screen only, never into the canvas.
    void selectedAnimatIsRingedAndFollowed()
    {
        ShownWorld w;
        const QImage before = w.View().Canvas();
        w.frame->Observe().GetSelection().Select(4);
        QCOMPARE(w.View().MarkedMember(), 4);
        QPointF centre;
        double radius = 0.0;
        QVERIFY(w.View().MarkRing(centre, radius));
        const WindowPoint drawn = w.View().Picture().Drawn(4).m_drawnPoint;
        QCOMPARE(centre, QPointF(drawn.x, drawn.y));
        QVERIFY(radius >= 8.0);
        QVERIFY(w.View().Canvas() == before);
        const QImage screen = w.View().grab().toImage();
        const QPoint onRing = (centre + QPointF(radius, 0)).toPoint();
        QVERIFY2(screen.pixelColor(onRing * screen.devicePixelRatio()) != QColor(Qt::white), "the ring is shown");

        w.doc.m_paused = 0;
        for (int i = 0; i < 40; ++i) {
            w.View().IdleStep();
        }
        w.doc.m_paused = 1;
        QVERIFY(w.View().MarkRing(centre, radius));
        const WindowPoint moved = w.View().Picture().Drawn(4).m_drawnPoint;
        QCOMPARE(centre, QPointF(moved.x, moved.y));
        w.frame->Observe().GetSelection().Clear();
        QCOMPARE(w.View().MarkedMember(), -1);
        QVERIFY(!w.View().MarkRing(centre, radius));
        QVERIFY(!w.frame->Action(ID_VIEW_ZOOM_SELECTION)->isEnabled());
        w.doc.SetModifiedFlag(false);
    }

    // The human glidon wears a mark of its own on the screen.
    void humanGlidonIsToldApart()
    {
        ShownWorld w;
        const QImage plain = w.View().grab().toImage();
        w.frame->Action(ID_SIMULATION_HUMAN)->trigger();
        QVERIFY(w.doc.HumanOn());
        const QImage marked = w.View().grab().toImage();
        QVERIFY(plain != marked);
        // Orange dashes, a colour no glidon is drawn in.
        bool orange = false;
        for (int y = 0; y < marked.height() && !orange; ++y) {
            for (int x = 0; x < marked.width() && !orange; ++x) {
                const QColor c = marked.pixelColor(x, y);
                orange = c.red() > 230 && c.green() > 90 && c.green() < 150 && c.blue() < 40;
            }
        }
        QVERIFY(orange);
    }

    // Members scattered out of the normal zoom are all framed by Zoom to Fit,
    // and the world's bits are not touched.
    void zoomToFitFramesTheWholePopulation()
    {
        ShownWorld w;
        Scatter(w.doc, 6.0);
        w.View().RedrawCanvas();
        QVERIFY(!AllInView(w));
        std::vector<unsigned char> before;
        QCOMPARE(WorldToBytes(w.doc, before), 0);
        w.frame->Action(ID_VIEW_ZOOM_FIT)->trigger();
        QVERIFY(AllInView(w));
        std::vector<unsigned char> after;
        QCOMPARE(WorldToBytes(w.doc, after), 0);
        QVERIFY(before == after);
        // One level closer and some member would be outside.
        const std::int16_t fitted = w.doc.m_glidonParams.zoom;
        w.View().ZoomTo(w.View().PanX(), w.View().PanY(), static_cast<std::int16_t>(fitted + 1));
        QVERIFY(!AllInView(w));

        // Clustered members come in close.
        ShownWorld near;
        Scatter(near.doc, 0.05);
        near.frame->Action(ID_VIEW_ZOOM_FIT)->trigger();
        QVERIFY(AllInView(near));
        QVERIFY(near.doc.m_glidonParams.zoom > 1);
        w.doc.SetModifiedFlag(false);
        near.doc.SetModifiedFlag(false);
    }

    void zoomToSelectionCentresTheSelected()
    {
        ShownWorld w;
        w.frame->Observe().GetSelection().Select(7);
        QVERIFY(w.frame->Action(ID_VIEW_ZOOM_SELECTION)->isEnabled());
        w.frame->Action(ID_VIEW_ZOOM_SELECTION)->trigger();
        QVERIFY(w.doc.m_glidonParams.zoom >= WorldTools::kSelectionZoom);
        const CAnimat& a = *w.doc.m_animats[7];
        const WindowPoint p = WorldToWindow(w.doc.m_glidonParams, a.m_x, a.m_y);
        QVERIFY(std::abs(p.x - w.View().width() / 2) <= 1);
        QVERIFY(std::abs(p.y - w.View().height() / 2) <= 1);
        // Zooming by hand from there goes back to the centred view.
        w.frame->Action(ID_SCALE_RESET)->trigger();
        QCOMPARE(w.doc.m_glidonParams.zoom, std::int16_t{1});
        QCOMPARE(w.doc.m_glidonParams.centreX, std::int16_t(w.View().width() >> 1));
    }

    // Refresh draws the whole world afresh: a scribble on the canvas goes.
    void refreshRedrawsTheWholeWorld()
    {
        ShownWorld w;
        const QImage clean = w.View().Canvas();
        QImage& canvas = const_cast<QImage&>(w.View().Canvas());
        canvas.fill(Qt::black);
        w.frame->Action(ID_VIEW_REFRESH)->trigger();
        QVERIFY(w.View().Canvas() == clean);
    }

    // Run Until stops on the very cycle the condition is first met, with
    // the world a run of that many cycles gives.
    void runUntilStopsWhereTheConditionHolds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("intercourse");
        QTest::newRow("cycle") << int(StopCondition::Kind::kCycle) << 137 << false;
        QTest::newRow("below") << int(StopCondition::Kind::kBelow) << 5 << true;
        QTest::newRow("gone") << int(StopCondition::Kind::kExtinct) << 0 << true;
    }

    void runUntilStopsWhereTheConditionHolds()
    {
        QFETCH(int, kind);
        QFETCH(int, value);
        QFETCH(bool, intercourse);
        ShownWorld w;
        if (intercourse) {
            w.doc.m_random.state = 3;
            w.doc.m_intercourse = 1;
            w.doc.NewWorld(12);
        }
        const StopCondition until{static_cast<StopCondition::Kind>(kind), value};
        w.frame->Tools().RunUntil(until);
        QVERIFY(!w.doc.m_paused);
        RunWhileRunning(w, 200000);
        QVERIFY(w.doc.m_paused);
        QVERIFY(until.Met(w.doc));
        QVERIFY2(w.frame->statusBar()->currentMessage().contains(QStringLiteral("Stopped at cycle %1").arg(w.doc.m_cycle))
                     || w.frame->statusBar()->currentMessage().contains(QStringLiteral("died out")),
                 qPrintable(w.frame->statusBar()->currentMessage()));
        QCOMPARE(w.frame->Tools().Until().kind, StopCondition::Kind::kNone);

        // The same world run cycle by cycle meets the condition first there.
        CQuorvelDoc alone;
        alone.m_random.state = intercourse ? 3 : 1;
        alone.m_intercourse = intercourse ? 1 : 0;
        alone.NewWorld(intercourse ? 12 : 25);
        alone.m_paused = 0;
        while (!until.Met(alone)) {
            alone.Advance();
        }
        QCOMPARE(alone.m_cycle, w.doc.m_cycle);
        std::vector<unsigned char> a;
        std::vector<unsigned char> b;
        QCOMPARE(WorldToBytes(alone, a), 0);
        QCOMPARE(WorldToBytes(w.doc, b), 0);
        QVERIFY(a == b);
        alone.SetModifiedFlag(false);
        w.doc.SetModifiedFlag(false);
    }

    void runUntilAConditionAlreadyMetRunsNothing()
    {
        ShownWorld w;
        w.frame->Tools().RunUntil(StopCondition{StopCondition::Kind::kBelow, 30}); // 25 alive
        QVERIFY(w.doc.m_paused);
        QVERIFY2(w.frame->statusBar()->currentMessage().contains(QStringLiteral("already")),
                 qPrintable(w.frame->statusBar()->currentMessage()));
    }

    // An Intercourse world that dies out says so, running or not.
    void anIntercourseWorldThatDiesOutSaysSo()
    {
        ShownWorld w;
        w.doc.m_random.state = 3;
        w.doc.m_intercourse = 1;
        w.doc.NewWorld(12);
        w.frame->Action(ID_SIMULATION_PAUSE)->trigger();
        for (int i = 0; i < 200000 && LivingCount(w.doc) > 0; ++i) {
            w.View().IdleStep();
        }
        QCOMPARE(LivingCount(w.doc), 0);
        QVERIFY2(w.frame->statusBar()->currentMessage().contains(QStringLiteral("died out")),
                 qPrintable(w.frame->statusBar()->currentMessage()));
        w.frame->Action(ID_SIMULATION_PAUSE)->trigger();
        w.doc.SetModifiedFlag(false);
    }

    // Every key of the program belongs to one command only.
    void everyKeyIsOneCommands()
    {
        ShownWorld w;
        QHash<QString, QString> owner;
        const QList<QAction*> actions = w.frame->findChildren<QAction*>();
        for (QAction* action : actions) {
            for (const QKeySequence& key : action->shortcuts()) {
                const QString name = key.toString();
                QVERIFY2(!owner.contains(name) || owner.value(name) == action->text(),
                         qPrintable(name + QStringLiteral(": ") + owner.value(name) + QStringLiteral(" and ")
                                    + action->text()));
                owner.insert(name, action->text());
            }
        }
        for (int id : {ID_VIEW_ZOOM_FIT, ID_VIEW_ZOOM_SELECTION, ID_VIEW_REFRESH, ID_SIMULATION_RUN_UNTIL,
                       ID_SIMULATION_WORLD_INFO, ID_OBSERVE_FAMILY_TREE, ID_OBSERVE_POPULATION, ID_HELP_USER_GUIDE}) {
            QVERIFY(w.frame->Action(id) != nullptr);
            QVERIFY(!w.frame->Action(id)->shortcuts().isEmpty());
        }
    }
};

QTEST_MAIN(TestBenchTools)
#include "test_bench_tools.moc"
