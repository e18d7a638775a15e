// The mouse wheel zooms in the steps and within the limits of Page Up and
// Page Down; the middle button pans a zoomed-in view.
#include <QWheelEvent>
#include <QtTest>

#include <cmath>

#include "command_ids.h"
#include "glidon/human_glidon.h"
#include "gui_fixture.h"
#include "view/view_mapping.h"

namespace {

// Drives a shown world's view with synthetic wheel, mouse, menu and key input and checks the zoom,
// scale and centre that end up in the document's GlidonParams. Wheel sends its event straight to
// the view, so the view has handled it by the time the call returns. Each test builds its own
// ShownWorld, and the params reference it takes reads the live document, so later checks see every
// change. A drag is a press, a move and a release in that order, and it pans only above the reset
// level, which is zoom 1.
void Wheel(CQuorvelView& view, int delta)
{
    const QPointF at(view.width() / 2.0, view.height() / 2.0);
    // The turn goes into the vertical angle delta, where one notch of an ordinary wheel is 120;
    // the pixel delta stays null.
    QWheelEvent event(at, view.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &event);
}

} // namespace

class TestZoomAndPan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseTestSettings(); }

    void wheelZoomsLikePageUpAndPageDown_data()
    {
        QTest::addColumn<QList<int>>("turns");
        QTest::addColumn<int>("zoom");
        QTest::newRow("three notches away") << QList<int>{120, 120, 120} << 4;
        // Level 0 is an ordinary step: 1 goes to 0 and then to -1.
        QTest::newRow("two notches towards") << QList<int>{-120, -120} << -1;
        // One event can carry several steps: 240 is two notches, so 1 becomes 3.
        QTest::newRow("a double notch") << QList<int>{240} << 3;
        // The parts sum to 180, which is one whole notch and a rest of 60, so the zoom moves only
        // from 1 to 2.
        QTest::newRow("half notches add up") << QList<int>{60, 30, 30, 60} << 2;
        QTest::newRow("there and back") << QList<int>{120, -120, -120} << 0;
        // The round brackets matter: they make 100 entries of 120, where braces would make a list
        // of the two numbers.
        QTest::newRow("up to the limit") << QList<int>(100, 120) << int(kMaxZoom);
        QTest::newRow("down to the limit") << QList<int>(100, -120) << int(kMinZoom);
    }

    void wheelZoomsLikePageUpAndPageDown()
    {
        QFETCH(QList<int>, turns);
        QFETCH(int, zoom);
        ShownWorld w;
        QCOMPARE(w.doc.m_glidonParams.zoom, std::int16_t(1));
        // All turns go to the same view, since the rest of a partial notch has to carry over from
        // one event to the next.
        for (int delta : turns) {
            Wheel(w.View(), delta);
        }
        const GlidonParams& params = w.doc.m_glidonParams;
        QCOMPARE(int(params.zoom), zoom);
        QCOMPARE(params.scale, ScaleForZoom(params.zoom, params.size));
        // Reset is offered at every level but 1, the levels below it included.
        QCOMPARE(w.frame->Action(ID_SCALE_RESET)->isEnabled(), zoom != 1);
    }

    void middleButtonPansOnlyWhenZoomedIn()
    {
        ShownWorld w;
        CQuorvelView& view = w.View();
        const GlidonParams& params = w.doc.m_glidonParams;
        const QPoint centre(view.width() >> 1, view.height() >> 1);
        // The drag starts 20 left of and 10 above the centre and ends 30 right of and 20 below it.
        const QPoint from = centre + QPoint(-20, -10);
        const QPoint drag(50, 30);

        // At the reset level the world stays centred.
        QTest::mousePress(&view, Qt::MiddleButton, {}, from);
        QTest::mouseMove(&view, from + drag);
        QTest::mouseRelease(&view, Qt::MiddleButton, {}, from + drag);
        QVERIFY(!view.IsPanned());
        QCOMPARE(QPoint(params.centreX, params.centreY), centre);

        w.frame->Action(ID_SCALE_ZOOMIN)->trigger();
        w.frame->Action(ID_SCALE_ZOOMIN)->trigger();
        QCOMPARE(params.zoom, std::int16_t(3));
        // With a human glidon switched on, a press that was wrongly taken as thrust would show in
        // m_thrust.
        w.doc.OnSimulationHuman();
        QCOMPARE(w.doc.m_human->m_thrust, std::int16_t(0));
        QTest::mousePress(&view, Qt::MiddleButton, {}, from);
        QTest::mouseMove(&view, from + drag);
        QTest::mouseRelease(&view, Qt::MiddleButton, {}, from + drag);
        QVERIFY(view.IsPanned());
        QCOMPARE(w.doc.m_human->m_thrust, std::int16_t(0)); // the middle button does not thrust
        // The picture moved with the pointer: the origin now lies the drag
        // away from the window's centre, and the zoom rule holds.
        QVERIFY(std::abs(params.centreX - (centre.x() + drag.x())) <= 1);
        QVERIFY(std::abs(params.centreY - (centre.y() + drag.y())) <= 1);
        QCOMPARE(params.scale, ScaleForZoom(3, params.size));
        // The mouse steers by the panned mapping: the window's centre is the
        // pan point.
        QTest::mouseMove(&view, centre);
        // One pixel covers 1 / scale world units, so the target may miss the pan point by a
        // pixel's rounding and no more.
        QVERIFY(std::abs(w.doc.m_human->m_targetX - view.PanX()) <= 1.0 / params.scale);
        QVERIFY(std::abs(w.doc.m_human->m_targetY - view.PanY()) <= 1.0 / params.scale);

        // Zooming keeps the pan point at the centre.
        const double panX = view.PanX();
        const double panY = view.PanY();
        Wheel(view, 120);
        QCOMPARE(params.zoom, std::int16_t(4));
        // The pan point itself must survive the zoom; working it out again from whole pixels would
        // drift.
        QCOMPARE(view.PanX(), panX);
        QVERIFY(std::abs(WorldXOf(params, std::int16_t(centre.x())) - panX) <= 1.0 / params.scale);
        QVERIFY(std::abs(WorldYOf(params, std::int16_t(centre.y())) - panY) <= 1.0 / params.scale);

        // Reset brings back the centred picture of the reset level.
        QTest::keyClick(w.frame->windowHandle(), Qt::Key_Home);
        QCOMPARE(params.zoom, std::int16_t(1));
        QVERIFY(!view.IsPanned());
        QCOMPARE(QPoint(params.centreX, params.centreY), centre);
    }

    void zoomingOutToTheResetLevelCentresTheWorld()
    {
        ShownWorld w;
        CQuorvelView& view = w.View();
        const GlidonParams& params = w.doc.m_glidonParams;
        const QPoint centre(view.width() >> 1, view.height() >> 1);
        Wheel(view, 120);
        QTest::mousePress(&view, Qt::MiddleButton, {}, centre);
        QTest::mouseMove(&view, centre + QPoint(-40, 25));
        QTest::mouseRelease(&view, Qt::MiddleButton, {}, centre + QPoint(-40, 25));
        // Without this check the end of the test would also pass if the drag had never panned.
        QVERIFY(view.IsPanned());
        Wheel(view, -120);
        QCOMPARE(params.zoom, std::int16_t(1));
        QVERIFY(!view.IsPanned());
        QCOMPARE(QPoint(params.centreX, params.centreY), centre);
    }
};

QTEST_MAIN(TestZoomAndPan)
#include "test_zoom_and_pan.moc"
