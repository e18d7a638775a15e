// Keys driving the world's commands, and the mouse steering and picking.
#include <QAction>

#include "command_ids.h"
#include "glidon/human_glidon.h"
#include "gui_fixture.h"
#include "view/world_drawing.h"
#include "view/view_mapping.h"

// Sends key presses and mouse events to the main window and checks what they did to the document:
// pause, zoom, speed, style, and the thrust and target of the human glidon. The helpers send
// events to the native window handle, so keys pass through the shortcut map and mouse points,
// given in view coordinates, are first turned into window coordinates. One test bypasses this and
// hands a key straight to the view. Mouse tests must leave a pause between separate presses, or Qt
// joins them into a double-click.
class TestKeysAndMouse : public QObject {
    Q_OBJECT

    // Mouse events through the window system's path, as a real mouse sends them.
    static void Press(ShownWorld& w, Qt::MouseButton button, QPoint at = QPoint(100, 100))
    {
        // The event goes to the window, not the view, so InWindow shifts the point past the menu
        // and toolbar.
        QTest::mousePress(w.frame->windowHandle(), button, {}, w.InWindow(at));
    }
    static void Release(ShownWorld& w, Qt::MouseButton button, QPoint at = QPoint(100, 100))
    {
        QTest::mouseRelease(w.frame->windowHandle(), button, {}, w.InWindow(at));
    }
    static void Click(ShownWorld& w, Qt::MouseButton button, QPoint at = QPoint(100, 100))
    {
        // A press and a release at the same point.
        QTest::mouseClick(w.frame->windowHandle(), button, {}, w.InWindow(at));
    }
    static void DoubleClick(ShownWorld& w, Qt::MouseButton button, QPoint at = QPoint(100, 100))
    {
        // Sends the whole series: press, release, second press and release. Qt delivers the second
        // press as a double-click event instead of a press.
        QTest::mouseDClick(w.frame->windowHandle(), button, {}, w.InWindow(at));
    }
    static void Key(ShownWorld& w, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        // Going through the window handle lets the actions' shortcuts see the key before any
        // widget does.
        QTest::keyClick(w.frame->windowHandle(), key, modifiers);
    }
    // Ranges from -1 (backward) over 0 to 1 (forward).
    static std::int16_t Thrust(ShownWorld& w) { return w.doc.m_human->m_thrust; }

private slots:
    void initTestCase() { UseTestSettings(); }

    void pKeyPausesAndResumes()
    {
        ShownWorld w;
        QCOMPARE(w.doc.m_paused, std::int16_t(1));
        Key(w, Qt::Key_P);
        QCOMPARE(w.doc.m_paused, std::int16_t(0));
        // P belongs to the Pause command, yet the mark moves to Play, because both marks follow
        // the world's state.
        QVERIFY(w.frame->Action(ID_SIMULATION_PLAY)->isChecked());
        Key(w, Qt::Key_P);
        QCOMPARE(w.doc.m_paused, std::int16_t(1));
        QVERIFY(w.frame->Action(ID_SIMULATION_PAUSE)->isChecked());
    }

    void pageKeysZoomAndHomeResets()
    {
        ShownWorld w;
        const double scale = w.doc.m_glidonParams.scale;
        Key(w, Qt::Key_PageUp);
        // Zoom starts at 1, so one Page Up gives 2.
        QCOMPARE(w.doc.m_glidonParams.zoom, std::int16_t(2));
        QVERIFY(w.doc.m_glidonParams.scale > scale);
        QVERIFY(w.frame->Action(ID_SCALE_RESET)->isEnabled());
        Key(w, Qt::Key_PageDown);
        // Two steps down take the zoom from 2 through 1 to 0, below its start, so Home is tested
        // coming back from the other side.
        Key(w, Qt::Key_PageDown);
        QCOMPARE(w.doc.m_glidonParams.zoom, std::int16_t(0));
        Key(w, Qt::Key_Home);
        QCOMPARE(w.doc.m_glidonParams.zoom, std::int16_t(1));
        // The scale must return to its first value along with the zoom, with no rest left by the
        // steps in between.
        QCOMPARE(w.doc.m_glidonParams.scale, scale);
        QVERIFY(!w.frame->Action(ID_SCALE_RESET)->isEnabled());
    }

    void plusAndMinusWalkTheSpeeds_data()
    {
        // The modifiers travel as an int, a type QFETCH knows, and are turned back into flags at
        // the key press.
        QTest::addColumn<int>("modifiers");
        QTest::newRow("main keyboard") << int(Qt::NoModifier);
        QTest::newRow("keypad") << int(Qt::KeypadModifier);
        // A US keyboard reports + as Shift and +.
        QTest::newRow("main keyboard with Shift") << int(Qt::ShiftModifier);
    }

    void plusAndMinusWalkTheSpeeds()
    {
        QFETCH(int, modifiers);
        ShownWorld w;
        QList<int> up;
        // The steps are uneven: from 1 the speed goes 2, 3, 4, 8, 16, 32. The seventh press finds
        // the top and stays at 32, which is why Faster is grayed next.
        for (int i = 0; i < 7; ++i) {
            Key(w, Qt::Key_Plus, Qt::KeyboardModifiers(modifiers));
            up << w.doc.m_redrawEvery;
        }
        QCOMPARE(up, (QList<int>{2, 3, 4, 8, 16, 32, 32}));
        QVERIFY(!w.frame->Action(ID_SPEED_FASTER)->isEnabled());
        QList<int> down;
        // The same steps backward from 32, again with one press too many, which leaves the speed
        // at 1.
        for (int i = 0; i < 7; ++i) {
            Key(w, Qt::Key_Minus, Qt::KeyboardModifiers(modifiers));
            down << w.doc.m_redrawEvery;
        }
        QCOMPARE(down, (QList<int>{16, 8, 4, 3, 2, 1, 1}));
        QVERIFY(!w.frame->Action(ID_SPEED_SLOWER)->isEnabled());
    }

    void zeroIsSlowest_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("keypad") << int(Qt::KeypadModifier);
        QTest::newRow("main keyboard") << int(Qt::NoModifier);
        // A French keyboard reports 0 as Shift and 0.
        QTest::newRow("main keyboard with Shift") << int(Qt::ShiftModifier);
    }

    void zeroIsSlowest()
    {
        QFETCH(int, modifiers);
        ShownWorld w;
        // Starts well away from 1, so the result can come only from the key.
        w.doc.m_redrawEvery = 16;
        // Writing the field directly tells nobody. Without this call Slowest would stay grayed as
        // at the start, and a disabled action ignores its key.
        w.frame->UpdateCommandStates();
        Key(w, Qt::Key_0, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.doc.m_redrawEvery, std::int16_t(1));
    }

    // On X11 Qt matches no shortcut that carries the keypad modifier: keypad
    // 0 then reaches the view as a plain key press, and must still be Slowest
    // (with Num Lock off the key reports itself as Insert).
    void keypadZeroIsSlowestWhenNoShortcutTakesIt_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("expected");
        // Expected is 1 where the view itself must act and 16 where the speed must stay. Ctrl with
        // keypad 0 is another key combination and must not count as Slowest.
        QTest::newRow("keypad 0") << int(Qt::Key_0) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("keypad 0, Num Lock off") << int(Qt::Key_Insert) << int(Qt::KeypadModifier) << 1;
        // The main keyboard's 0 relies on the shortcut, which this test takes away, so the view
        // leaves the speed alone.
        QTest::newRow("main keyboard 0") << int(Qt::Key_0) << int(Qt::NoModifier) << 16;
        QTest::newRow("Ctrl and keypad 0") << int(Qt::Key_0) << int(Qt::KeypadModifier | Qt::ControlModifier) << 16;
    }

    void keypadZeroIsSlowestWhenNoShortcutTakesIt()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, expected);
        ShownWorld w;
        w.doc.m_redrawEvery = 16;
        w.frame->UpdateCommandStates();
        // As on X11: the shortcut map lets the keypad key through.
        w.frame->Action(ID_SPEED_SLOWEST)->setShortcuts({});
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
        // sendEvent delivers the press to the view at once, passing by the shortcut map.
        QApplication::sendEvent(&w.View(), &press);
        QCOMPARE(int(w.doc.m_redrawEvery), expected);
    }

    void letterKeysToggleTheStyle()
    {
        ShownWorld w;
        Key(w, Qt::Key_A);
        Key(w, Qt::Key_C);
        Key(w, Qt::Key_T);
        Key(w, Qt::Key_G);
        // Each of the four keys flips one bit of the starting style: 21, 20, 22, 54, 62.
        // Exclusive-or fits here because a second press would undo the first.
        QCOMPARE(w.doc.m_glidonParams.style, std::int16_t(21 ^ 1 ^ 2 ^ 32 ^ 8));
        Key(w, Qt::Key_V);
        QCOMPARE(w.doc.m_animats[0]->m_showVision, std::int16_t(1));
        Key(w, Qt::Key_H);
        QCOMPARE(w.doc.m_humanOn, std::int16_t(1));
        QVERIFY2(!w.doc.IsModified(), "display commands do not mark the world");
    }

    void dKeyOpensGlidonPropertiesAndF10TheWelcomeDialog()
    {
        ShownWorld w;
        CountingHost& host = w.host;
        Key(w, Qt::Key_D);
        QCOMPARE(host.glidonProperties, 1);
        Key(w, Qt::Key_F10);
        QCOMPARE(host.welcome, 1);
        // Cancelling the Welcome dialog opened by F10 keeps the current world.
        QCOMPARE(w.doc.m_count, std::int16_t(25));
    }

    void thrustFollowsTheButtons()
    {
        ShownWorld w;
        // Steering needs the human glidon, which is off in a new world.
        Key(w, Qt::Key_H);
        QVERIFY(w.doc.m_humanOn);
        QCOMPARE(Thrust(w), std::int16_t(0));
        Press(w, Qt::LeftButton);
        QCOMPARE(Thrust(w), std::int16_t(1));
        // The buttons add up: left held gives 1, right pressed on top takes one off to 0, letting
        // go of right gives back 1, letting go of left ends at 0.
        Press(w, Qt::RightButton);
        QCOMPARE(Thrust(w), std::int16_t(0));
        Release(w, Qt::RightButton);
        QCOMPARE(Thrust(w), std::int16_t(1));
        Release(w, Qt::LeftButton);
        QCOMPARE(Thrust(w), std::int16_t(0));
    }

    void thrustIsClamped()
    {
        ShownWorld w;
        Key(w, Qt::Key_H);
        Press(w, Qt::LeftButton);
        // Longer than the double-click time, so the next press arrives as a press of its own.
        QTest::qWait(600); // no double-click
        Press(w, Qt::LeftButton); // the first release happened outside the window
        // Two presses without a release between them would add up to 2; the thrust is held at 1.
        QCOMPARE(Thrust(w), std::int16_t(1));
    }

    void doubleClickLeavesTheThrustBackward()
    {
        ShownWorld w;
        Key(w, Qt::Key_H);
        Key(w, Qt::Key_P); // running: the double-click opens nothing
        CountingHost& host = w.host;
        DoubleClick(w, Qt::LeftButton);
        // The first press and release cancel out. The second press comes as a double-click event
        // and adds nothing, but its release still takes one off: 1, 0, 0, -1.
        QCOMPARE(Thrust(w), std::int16_t(-1));
        // The counters cannot go below zero, so a sum of 0 means neither dialog was opened.
        QCOMPARE(host.editGlidon + host.editAnimat, 0);
        QTest::qWait(600);
        Click(w, Qt::LeftButton);
        // A full click goes to 0 and back to -1, so the backward thrust remains.
        QCOMPARE(Thrust(w), std::int16_t(-1));
        QTest::qWait(600);
        Press(w, Qt::RightButton);
        // Right would lower -1 to -2 but is stopped at -1, while its release adds a full step.
        // That brings the thrust back to 0.
        QCOMPARE(Thrust(w), std::int16_t(-1));
        Release(w, Qt::RightButton);
        QCOMPARE(Thrust(w), std::int16_t(0));
    }

    void doubleClickPicksWhilePausedOrWithoutHuman()
    {
        ShownWorld w;
        CountingHost& host = w.host;
        DoubleClick(w, Qt::LeftButton, QPoint(5, 5)); // far from everyone: the nearest
        QCOMPARE(host.editAnimat, 1);
        // Keeps the next double-click apart from this one.
        QTest::qWait(600);
        Key(w, Qt::Key_P);
        DoubleClick(w, Qt::LeftButton, QPoint(5, 5)); // running, but no human glidon
        QCOMPARE(host.editAnimat, 2);
        QTest::qWait(600);
        Key(w, Qt::Key_P);
        Key(w, Qt::Key_H);
        // Near the origin, so the human glidon lies inside the view at the starting scale.
        w.doc.m_human->m_x = 0.01;
        w.doc.m_human->m_y = 0.01;
        // Moving the fields does not move the recorded point on the screen; drawing everything
        // once brings it up to date, and the next line reads it.
        w.frame->View()->WithClientSurface([&](DrawSurface& s) { DrawAll(w.View().Picture(), s, 0); });
        const WindowPoint human = w.View().Picture().HumanDrawn().m_drawnPoint;
        DoubleClick(w, Qt::LeftButton, QPoint(human.x, human.y)); // paused, on the human glidon
        QCOMPARE(host.editGlidon, 1);
    }

    void mouseMoveSetsTheTarget()
    {
        ShownWorld w;
        Key(w, Qt::Key_H);
        // A reference, so p.scale below is the current one, also after the zoom.
        const GlidonParams& p = w.doc.m_glidonParams;
        QTest::mouseMove(w.frame->windowHandle(), w.InWindow(QPoint(p.centreX, p.centreY)));
        QCOMPARE(w.doc.m_human->m_targetX, 0.0);
        QCOMPARE(w.doc.m_human->m_targetY, 0.0);
        // 30 pixels right and 100 up. Window y grows downward and the world's upward, so a smaller
        // pixel y gives a positive target.
        QTest::mouseMove(w.frame->windowHandle(), w.InWindow(QPoint(p.centreX + 30, p.centreY - 100)));
        QCOMPARE(w.doc.m_human->m_targetX, 30 / p.scale);
        QCOMPARE(w.doc.m_human->m_targetY, 100 / p.scale);
        // The centre must stay at 0 whatever the scale.
        Key(w, Qt::Key_PageUp);
        QTest::mouseMove(w.frame->windowHandle(), w.InWindow(QPoint(p.centreX, p.centreY)));
        QCOMPARE(w.doc.m_human->m_targetX, 0.0);
    }

    void mappingFitsTheViewInLogicalPixels()
    {
        ShownWorld w;
        const GlidonParams& p = w.doc.m_glidonParams;
        // The shift halves and rounds down: a view 641 wide has its centre at 320.
        QCOMPARE(int(p.centreX), w.View().width() >> 1);
        QCOMPARE(int(p.centreY), w.View().height() >> 1);
        // The shorter side sets the size, so the space fits in both directions.
        QCOMPARE(int(p.size), qMin(w.View().width(), w.View().height()));
        w.frame->resize(700, 500);
        // The new size reaches the view through events, so the check waits for it.
        QTRY_COMPARE(int(p.centreX), w.View().width() >> 1);
        // The canvas is kept in device pixels: a view of 600 by 400 at a ratio of 2 has a canvas
        // of 1200 by 800.
        QCOMPARE(w.View().Canvas().size(), w.View().size() * w.View().devicePixelRatio());
        // The origin pixel is blue on the canvas.
        QCOMPARE(w.View().Canvas().pixelColor(p.centreX, p.centreY), QColor(0, 0, 255));
    }
};

// Provides main() with the QApplication that the window and its key and mouse events need.
QTEST_MAIN(TestKeysAndMouse)
#include "test_keys_and_mouse.moc"
