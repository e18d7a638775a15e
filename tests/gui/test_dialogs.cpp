// The five dialogs on the offscreen platform: typing into the real controls,
// pressing the real buttons, nested dialogs through the Qt host.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "animat/animat.h"
#include "view/animat_dialogs.h"
#include "dialogs/animat_properties_dlg.h"
#include "dialogs/dialog_message.h"
#include "dialogs/edit_animat_dlg.h"
#include "dialogs/edit_glidon_dlg.h"
#include "dialogs/glidon_properties_dlg.h"
#include "dialogs/qt_dialog_host.h"
#include "dialogs/welcome_dlg.h"
#include "view/colour_maxima.h"
#include "view/glidon_dialogs.h"
#include "glidon/glidon_params.h"
#include "view/world_dialogs.h"
#include "world/quorvel_doc.h"

namespace {

// The three lookups below stop the whole test program when the id has no control or one of another
// kind, so callers use the result without a null check.
QLineEdit* Edit(FieldDialog& dlg, int id)
{
    auto* edit = qobject_cast<QLineEdit*>(dlg.Control(id));
    if (!edit) {
        qFatal("no edit %d", id);
    }
    return edit;
}

QCheckBox* Check(FieldDialog& dlg, int id)
{
    auto* check = qobject_cast<QCheckBox*>(dlg.Control(id));
    if (!check) {
        qFatal("no check box %d", id);
    }
    return check;
}

QPushButton* Button(FieldDialog& dlg, int id)
{
    auto* button = qobject_cast<QPushButton*>(dlg.Control(id));
    if (!button) {
        qFatal("no button %d", id);
    }
    return button;
}

// Replaces the text of an edit by typing, as the user would.
void TypeInto(QLineEdit* edit, const QString& text)
{
    // Real key events are sent instead of setText, so the field reacts as it does to a user.
    // Deleting the selection first means an empty text leaves an empty field.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// If the click opens a modal dialog, this returns only once that dialog has closed. Whatever
// should happen inside the dialog must be arranged with WhenModal beforehand.
void Press(QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Runs the action on the first modal dialog of type T to open, from inside
// its own event loop.
template <typename T>
void WhenModal(std::function<void(T&)> action)
{
    // WhenModal returns at once, before the dialog exists, so the timer is on the heap and
    // outlives the call. It polls every 5 ms from whichever event loop is running, including the
    // dialog's own.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // activeModalWidget gives the topmost modal dialog. The cast fails while that is of
        // another type, so waits for an outer and a nested dialog can be pending together without
        // taking each other's turn.
        if (auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before the action, since the action may open a nested dialog whose event
            // loop would fire this timer again and run the action twice. deleteLater keeps the
            // timer, and the lambda it holds, alive until this slot has returned.
            timer->stop();
            timer->deleteLater();
            action(*dlg);
        }
    });
    timer->start();
}

// Closes every modal widget after a while, so that a test that went wrong
// fails instead of waiting for ever.
class Watchdog {
public:
    // Must exist before the blocking call it guards, because its timeout is delivered by the event
    // loop of the dialog that hangs. Leaving the scope destroys the timer and ends the watch.
    Watchdog()
    {
        m_timer.setInterval(10000);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            fired = true;
            // The topmost dialog is closed first, so nested ones go from the inside out.
            while (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
                QApplication::processEvents();
            }
        });
        m_timer.start();
    }
    // Read after the blocking call returns: true means the dialog was closed by force and not by
    // the test's own presses.
    bool fired = false;

private:
    QTimer m_timer;
};

GlidonParams DefaultGlidonParams()
{
    // Zeroed first, so a field that neither defaults function sets is 0 and not random.
    GlidonParams p{};
    SetPhysicsDefaults(p);
    SetDisplayDefaults(p);
    return p;
}

} // namespace

class TestDialogs : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Messages are cleared for each test, so counts start from zero. The handler records the
        // text instead of opening a message box, which would block the press that caused it.
        m_messages.clear();
        SetDialogMessageHandler([this](QWidget*, const QString& text) { m_messages << text; });
    }

    void cleanup()
    {
        // The installed handler captures this object, so it is taken out again after each test,
        // also after one that failed.
        SetDialogMessageHandler({});
    }

    void captionsDefaultButtonsAndMnemonics()
    {
        GlidonPropertiesData glidonProps;
        EditGlidonData editGlidon;
        AnimatPropertiesData animatProps;
        EditAnimatData editAnimat;
        WelcomeData welcome;
        CGlidonPropertiesDlg d1(glidonProps);
        CEditGlidonDlg d2(editGlidon);
        CAnimatPropertiesDlg d3(animatProps);
        CEditAnimatDlg d4(editAnimat);
        CWelcomeDlg d5(welcome);
        const std::pair<FieldDialog*, const char*> dialogs[] = {{&d1, "Glidon Properties"},
                                                                 {&d2, "Edit Glidon"},
                                                                 {&d3, "Animat Properties"},
                                                                 {&d4, "Edit Animat"},
                                                                 {&d5, "Welcome to Quorvel"}};
        for (const auto& [dlg, caption] : dialogs) {
            QCOMPARE(dlg->windowTitle(), QString(caption));
            QVERIFY(dlg->OkButton()->isDefault());
            QCOMPARE(dlg->OkButton()->text(), QString("OK"));
            QCOMPARE(dlg->CancelButton()->text(), QString("Cancel"));
            for (QLabel* label : dlg->findChildren<QLabel*>()) {
                if (label->text().contains('&')) {
                    // An ampersand in a label works as a shortcut only if the label has a buddy to
                    // pass the focus to.
                    QVERIFY2(label->buddy(), qPrintable(label->text()));
                }
            }
        }
        // Matches the full text, ampersand included, and returns null when no label has it, which
        // fails the comparison.
        auto buddyOf = [](FieldDialog& dlg, const QString& text) -> QWidget* {
            for (QLabel* label : dlg.findChildren<QLabel*>()) {
                if (label->text() == text) {
                    return label->buddy();
                }
            }
            return nullptr;
        };
        // These two labels differ only in the place of the ampersand: N leads to the drain, U to
        // the turn itself.
        QCOMPARE(buddyOf(d1, "Tur&n"), static_cast<QWidget*>(Edit(d1, IDC_TURN_DRAIN)));
        QCOMPARE(buddyOf(d1, "T&urn"), static_cast<QWidget*>(Edit(d1, IDC_TURN)));
        QCOMPARE(buddyOf(d1, "R&adius"), static_cast<QWidget*>(Edit(d1, IDC_RADIUS)));
        QCOMPARE(buddyOf(d3, "&Fixed"), static_cast<QWidget*>(Edit(d3, IDC_FIXED_MUTATION)));
        QCOMPARE(buddyOf(d5, "P&opulation"), static_cast<QWidget*>(Edit(d5, IDC_POPULATION)));
        QVERIFY(!Edit(d2, IDC_GLIDON_ID)->isEnabled());
        QVERIFY(!Edit(d4, IDC_MUTATION)->isEnabled());
        QVERIFY(!Edit(d4, IDC_GENERATION)->isEnabled());
        QVERIFY(!Edit(d5, IDC_HOMOGENESIS)->isEnabled());
        QVERIFY(!Edit(d5, IDC_CYCLE_SHOWN)->isEnabled());
        QCOMPARE(Check(d4, IDC_TURN_ANTICLOCKWISE)->text(), QString("Turn &Anti-Clockwise"));
        QCOMPARE(Button(d4, IDC_CYCLE_NETWORK)->text(), QString("Cycle &Neural Network"));
    }

    void glidonPropertiesTabOrder()
    {
        GlidonPropertiesData data;
        CGlidonPropertiesDlg dlg(data);
        const int order[] = {IDC_THRUST, IDC_TURN, IDC_DRAG, IDC_GRAVITY, IDC_THRUST_DRAIN, IDC_TURN_DRAIN,
                             IDC_BATTERY_DRAIN, IDC_RADIUS, IDC_IMPACT, 1, 2, IDC_GLIDON_RESET};
        QWidget* widget = dlg.Control(order[0]);
        for (std::size_t i = 1; i < std::size(order); ++i) {
            // The focus chain also holds widgets that never take focus, so even a label between
            // two of these controls would fail the test.
            widget = widget->nextInFocusChain();
            QCOMPARE(widget, dlg.Control(order[i]));
        }
    }

    void glidonPropertiesRefusesAndStaysOpen()
    {
        GlidonPropertiesData data;
        data.Show();
        CGlidonPropertiesDlg dlg(data);
        dlg.show();
        // Small values switch to exponent form below 0.0001: 0.00001 is shown as 1e-05, while
        // 0.0001 stays decimal.
        QCOMPARE(Edit(dlg, IDC_TURN_DRAIN)->text(), QString("1e-05"));
        QCOMPARE(Edit(dlg, IDC_THRUST_DRAIN)->text(), QString("0.0001"));

        // Two fields are out of range at once, radius above 0.25 and drag above 1. OK reports one
        // at a time, and drag comes first although radius was typed first.
        TypeInto(Edit(dlg, IDC_RADIUS), "0.3");
        TypeInto(Edit(dlg, IDC_DRAG), "1.0001");
        Press(dlg.OkButton());
        QCOMPARE(m_messages, QStringList{"Please enter a number between 0 and 1."});
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(Edit(dlg, IDC_DRAG)));
        QCOMPARE(Edit(dlg, IDC_DRAG)->selectedText(), QString("1.0001"));

        // Exactly 1 is accepted, as the limits belong to the range, so the next press gets as far
        // as the radius.
        TypeInto(Edit(dlg, IDC_DRAG), "1");
        Press(dlg.OkButton());
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(m_messages.last(), QString("Please enter a number between 0 and 0.25."));
        QVERIFY(dlg.isVisible());
        QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(Edit(dlg, IDC_RADIUS)));

        TypeInto(Edit(dlg, IDC_RADIUS), "0.25");
        Press(dlg.OkButton());
        // Still two messages: the third press was accepted without a complaint, with the radius
        // exactly on its limit.
        QCOMPARE(m_messages.size(), 2);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QCOMPARE(data.m_params.drag, 1.0);
        QCOMPARE(data.m_params.radius, 0.25);
    }

    void refusalShowsAMessageBoxWithTheProgramsCaption()
    {
        // Takes out the recording handler that init installed, so that the refusal opens a real
        // QMessageBox.
        SetDialogMessageHandler({});
        EditGlidonData data;
        data.m_age = 12;
        data.Show();
        CEditGlidonDlg dlg(data);
        dlg.show();
        TypeInto(Edit(dlg, IDC_GLIDON_AGE), "twelve");
        QString caption;
        QString text;
        // Arranged before the press, because the box runs its own event loop inside it. The
        // strings are copied out since the box is gone when the checks run.
        WhenModal<QMessageBox>([&](QMessageBox& box) {
            caption = box.windowTitle();
            text = box.text();
            box.accept();
        });
        Watchdog watchdog;
        Press(dlg.OkButton());
        QVERIFY(!watchdog.fired);
        QCOMPARE(caption, QString("QUORVEL Windows Application"));
        QCOMPARE(text, QString("Please enter an integer."));
        QVERIFY(dlg.isVisible());
        // The field takes letters and is checked only on OK, so the refused text never reaches the
        // stored age.
        QCOMPARE(data.m_age, 12);
    }

    void glidonPropertiesResetThenCancel()
    {
        GlidonParams params = DefaultGlidonParams();
        // Both values differ from the defaults, 0.1 and 0.01, so the effect of Reset can be seen.
        params.drag = 0.9;
        params.radius = 0.2;
        WhenModal<CGlidonPropertiesDlg>([](CGlidonPropertiesDlg& dlg) {
            QCOMPARE(Edit(dlg, IDC_DRAG)->text(), QString("0.9"));
            Press(Button(dlg, IDC_GLIDON_RESET));
            QCOMPARE(Edit(dlg, IDC_DRAG)->text(), QString("0.1"));
            QCOMPARE(Edit(dlg, IDC_RADIUS)->text(), QString("0.01"));
            // Reset has changed only what the fields show. Cancel drops that, the call returns 0
            // and params keep 0.9 and 0.2.
            Press(dlg.CancelButton());
        });
        Watchdog watchdog;
        QCOMPARE(EditGlidonParams(params, m_host), std::int16_t(0));
        QVERIFY(!watchdog.fired);
        QCOMPARE(params.drag, 0.9);
        QCOMPARE(params.radius, 0.2);
    }

    void editGlidonKillThrowsAwayTheAgeEdit()
    {
        GlidonParams params = DefaultGlidonParams();
        CGlidon glidon;
        glidon.m_pParams = &params;
        glidon.m_id = 41;
        glidon.m_age = 120;
        glidon.m_energy = 0.75;
        WhenModal<CEditGlidonDlg>([](CEditGlidonDlg& dlg) {
            QCOMPARE(Edit(dlg, IDC_GLIDON_ID)->text(), QString("41"));
            TypeInto(Edit(dlg, IDC_GLIDON_AGE), "999");
            // Kill refills the fields from the glidon with its energy at 0: the typed 999 goes
            // back to 120. The dialog stays open, and it still takes OK to finish.
            Press(Button(dlg, IDC_KILL));
            QCOMPARE(Edit(dlg, IDC_GLIDON_ENERGY)->text(), QString("0"));
            QCOMPARE(Edit(dlg, IDC_GLIDON_AGE)->text(), QString("120"));
            QVERIFY(dlg.isVisible());
            Press(dlg.OkButton());
        });
        Watchdog watchdog;
        // Blocks until the dialog closes; the action above runs inside this call. The result is 1
        // for OK and 0 for Cancel.
        QCOMPARE(EditGlidon(glidon, m_host), std::int16_t(1));
        QVERIFY(!watchdog.fired);
        QCOMPARE(glidon.m_energy, 0.0);
        QCOMPARE(glidon.m_age, 120);
        QCOMPARE(glidon.m_id, 41);
    }

    void animatPropertiesShowsDefaultsAndRefusesFixed()
    {
        AnimatParams params{};
        params.SetDefaults();
        WhenModal<CAnimatPropertiesDlg>([this](CAnimatPropertiesDlg& dlg) {
            QCOMPARE(Edit(dlg, IDC_FIXED_MUTATION)->text(), QString("-1"));
            QVERIFY(Check(dlg, IDC_RANDOM_MUTATION)->isChecked());
            QCOMPARE(Edit(dlg, IDC_HIDDEN_NODES)->text(), QString("0"));
            QCOMPARE(Edit(dlg, IDC_VISUAL_RANGE)->text(), QString("0.5"));
            QCOMPARE(Edit(dlg, IDC_BREEDING_AGE)->text(), QString("16"));
            QCOMPARE(Edit(dlg, IDC_BRAIN_DRAIN)->text(), QString("1e-05"));

            TypeInto(Edit(dlg, IDC_BREEDING_AGE), "40");
            TypeInto(Edit(dlg, IDC_VISUAL_RANGE), "2");
            Press(Button(dlg, IDC_ANIMAT_RESET)); // the settings a new program starts with
            QCOMPARE(Edit(dlg, IDC_BREEDING_AGE)->text(), QString("16"));
            QCOMPARE(Edit(dlg, IDC_VISUAL_RANGE)->text(), QString("0.5"));
            // Typed again because Reset threw the first 40 away; this one is what ends up in
            // params.
            TypeInto(Edit(dlg, IDC_BREEDING_AGE), "40");

            // Fixed shows -1 while Random is ticked. Random is switched off first, so that the
            // number typed next is the one that counts.
            Check(dlg, IDC_RANDOM_MUTATION)->click();
            TypeInto(Edit(dlg, IDC_FIXED_MUTATION), "-2");
            // Again two bad fields: -2 is below -1 and 25 is above 24. Fixed is reported first,
            // and Hidden Nodes only once Fixed is right.
            TypeInto(Edit(dlg, IDC_HIDDEN_NODES), "25");
            Press(dlg.OkButton());
            QCOMPARE(m_messages, QStringList{"Please enter an integer between -1 and 65535."});
            QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(Edit(dlg, IDC_FIXED_MUTATION)));
            TypeInto(Edit(dlg, IDC_FIXED_MUTATION), "200");
            Press(dlg.OkButton());
            QCOMPARE(m_messages.last(), QString("Please enter an integer between 0 and 24."));
            TypeInto(Edit(dlg, IDC_HIDDEN_NODES), "3");
            Press(dlg.OkButton());
        });
        Watchdog watchdog;
        QCOMPARE(EditAnimatParams(params, 0, m_host), std::int16_t(1));
        QVERIFY(!watchdog.fired);
        QCOMPARE(params.initialMutation, 200);
        // The dialog shows hidden nodes, the parameters hold all nodes, which is 8 more: 3 hidden
        // nodes give 11, and the default of 0 gives 8.
        QCOMPARE(params.nodeCount, std::int16_t(11));
        QCOMPARE(params.breedingAge, 40);
    }

    // On a world with animats the node count is locked: Hidden Nodes shows
    // it and cannot be edited, and Reset leaves it so.
    void animatPropertiesWithTheLockShowsHiddenNodesDisabled()
    {
        AnimatParams params{};
        params.SetDefaults();
        // Shown as 5 hidden nodes, 13 less the 8 others.
        params.nodeCount = 13;
        params.breedingAge = 70;
        WhenModal<CAnimatPropertiesDlg>([](CAnimatPropertiesDlg& dlg) {
            QLineEdit* hidden = Edit(dlg, IDC_HIDDEN_NODES);
            QCOMPARE(hidden->text(), QString("5"));
            QVERIFY(hidden->isVisible());
            QVERIFY(!hidden->isEnabled());
            QVERIFY(Edit(dlg, IDC_BREEDING_AGE)->isEnabled());
            QCOMPARE(Edit(dlg, IDC_BREEDING_AGE)->text(), QString("70"));
            // Reset puts the breeding age back from 70 to 16 but must not touch the node count,
            // since existing animats have brains of that size.
            Press(Button(dlg, IDC_ANIMAT_RESET));
            QCOMPARE(hidden->text(), QString("5"));
            QVERIFY(!hidden->isEnabled());
            QCOMPARE(Edit(dlg, IDC_BREEDING_AGE)->text(), QString("16"));
            Press(dlg.CancelButton());
        });
        Watchdog watchdog;
        // The second argument is the lock: 1 disables Hidden Nodes, 0 leaves it open to editing.
        QCOMPARE(EditAnimatParams(params, 1, m_host), std::int16_t(0));
        QVERIFY(!watchdog.fired);
        QCOMPARE(params.breedingAge, 70);
    }

    void welcomeCancelKeepsANestedGlidonPropertiesChange()
    {
        std::int16_t size = 25;
        CQuorvelDoc doc;
        WhenModal<CWelcomeDlg>([](CWelcomeDlg& dlg) {
            QCOMPARE(Edit(dlg, IDC_POPULATION)->text(), QString("25"));
            QCOMPARE(Edit(dlg, IDC_HOMOGENESIS)->text(), QString("0"));
            QCOMPARE(Edit(dlg, IDC_CYCLE_SHOWN)->text(), QString("0"));
            TypeInto(Edit(dlg, IDC_POPULATION), "50");
            // Set up from inside the outer action, just before the press that opens the nested
            // dialog. Holding dlg by reference works because the outer dialog stays open until
            // that press has returned.
            WhenModal<CGlidonPropertiesDlg>([&dlg](CGlidonPropertiesDlg& nested) {
                QCOMPARE(nested.parentWidget(), static_cast<QWidget*>(&dlg));
                TypeInto(Edit(nested, IDC_DRAG), "0.5");
                Press(nested.OkButton());
            });
            Press(Button(dlg, IDC_SETUP_GLIDON));
            // The nested dialog must not refill the outer one: the 50 typed before it opened is
            // still there.
            QCOMPARE(Edit(dlg, IDC_POPULATION)->text(), QString("50"));
            Press(dlg.CancelButton());
        });
        Watchdog watchdog;
        const bool accepted = EditPopulation(doc, false, size, m_host);
        QVERIFY(!watchdog.fired);
        QVERIFY(!accepted);
        QCOMPARE(size, std::int16_t(25));
        // The nested OK wrote straight to the document, so cancelling the outer dialog drops the
        // population of 50 but not the drag. The document is not marked as modified either.
        QCOMPARE(doc.m_glidonParams.drag, 0.5);
        QVERIFY(!doc.IsModified());
    }

    // The Welcome dialog opens with the population selected in its field:
    // typing a number and pressing Enter builds that many.
    void welcomeOpensReadyForANumber()
    {
        std::int16_t size = 25;
        CQuorvelDoc doc;
        WhenModal<CWelcomeDlg>([](CWelcomeDlg& dlg) {
            QLineEdit* population = Edit(dlg, IDC_POPULATION);
            QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(population));
            QCOMPARE(population->selectedText(), QString("25"));
            // Typed without clearing the field first, so the test relies on the selection: 40
            // replaces 25. Without it the digits would be added to the old number.
            QTest::keyClicks(dlg.focusWidget(), "40");
            QTest::keyClick(dlg.focusWidget(), Qt::Key_Return);
        });
        Watchdog watchdog;
        const bool accepted = EditPopulation(doc, false, size, m_host);
        QVERIFY(!watchdog.fired);
        QVERIFY(accepted);
        QCOMPARE(size, std::int16_t(40));
    }

    // Every mnemonic of the Welcome dialog leads to one control.
    void welcomeMnemonicsAreUnique()
    {
        WelcomeData data;
        CWelcomeDlg dlg(data);
        QStringList texts;
        for (QLabel* label : dlg.findChildren<QLabel*>()) {
            texts << label->text();
        }
        // QAbstractButton covers push buttons and check boxes alike, so one search finds both.
        for (QAbstractButton* button : dlg.findChildren<QAbstractButton*>()) {
            texts << button->text();
        }
        for (QGroupBox* group : dlg.findChildren<QGroupBox*>()) {
            texts << group->title();
        }
        QMap<QChar, QString> seen;
        for (const QString& text : texts) {
            const qsizetype amp = text.indexOf(QLatin1Char('&'));
            // Passes over texts without an ampersand, or with one at the very end, where no letter
            // follows.
            if (amp < 0 || amp + 1 >= text.size()) {
                continue;
            }
            // Shortcuts ignore case, so P and p have to count as the same key.
            const QChar key = text.at(amp + 1).toLower();
            QVERIFY2(!seen.contains(key), qPrintable(QStringLiteral("%1 and %2").arg(seen.value(key), text)));
            seen.insert(key, text);
        }
        // Shows that the loop really collected something: "P&opulation" must have given the letter
        // o. An empty map would pass the uniqueness check too.
        QVERIFY(seen.contains(QLatin1Char('o')));
    }

    void welcomeRefusesAPopulationOfTwo()
    {
        std::int16_t size = 25;
        CQuorvelDoc doc;
        WhenModal<CWelcomeDlg>([this](CWelcomeDlg& dlg) {
            TypeInto(Edit(dlg, IDC_POPULATION), "2");
            // Ticked before the refused OK, so the value 1 checked at the end shows that a refusal
            // keeps the other controls as they were.
            Check(dlg, IDC_INTERCOURSE)->click();
            Press(dlg.OkButton());
            QCOMPARE(m_messages, QStringList{"Please enter an integer between 3 and 1000."});
            QVERIFY(dlg.isVisible());
            QCOMPARE(dlg.focusWidget(), static_cast<QWidget*>(Edit(dlg, IDC_POPULATION)));
            // The upper limit itself is accepted, just as 3 would be at the lower end.
            TypeInto(Edit(dlg, IDC_POPULATION), "1000");
            Press(dlg.OkButton());
        });
        Watchdog watchdog;
        const bool accepted = EditPopulation(doc, false, size, m_host);
        QVERIFY(!watchdog.fired);
        QVERIFY(accepted);
        QCOMPARE(size, std::int16_t(1000));
        QCOMPARE(doc.m_intercourse, std::int16_t(1));
        // Accepting marks the document as modified, unlike the cancelled dialog above.
        QVERIFY(doc.IsModified());
    }

    void editAnimatCycleShowsTheBrainsOutputs()
    {
        AnimatParams animatParams{};
        animatParams.SetDefaults();
        GlidonParams glidonParams = DefaultGlidonParams();
        RandomGenerator random;
        std::int32_t nextId = 0;
        CAnimat animat(&animatParams, &glidonParams, random, nextId);
        // Turn clockwise follows Centre at once, thrust forward fires while
        // Centre is off, thrust backward follows turn clockwise a cycle later.
        CBrain& b = animat.m_brain;
        // Nodes 0 to 3 are the inputs, with Centre at 1. Nodes 4 to 7 are the outputs: turn
        // clockwise, turn anti-clockwise, thrust forward, thrust backward.
        b.Build(8, 4, 4);
        b.m_nodes[4].AddLink(1, 5000);
        // With Centre off the sum is 0, which is above -1, so the node fires. With Centre on it is
        // -5000 and the node stays off.
        b.m_nodes[6].threshold = -1;
        b.m_nodes[6].AddLink(1, -5000);
        b.m_nodes[7].AddLink(4, 5000);

        auto outputs = [](CEditAnimatDlg& dlg) {
            QString s;
            // One digit per output in node order, so "1001" means nodes 4 and 7 are on.
            for (int id : {IDC_TURN_CLOCKWISE, IDC_TURN_ANTICLOCKWISE, IDC_THRUST_FORWARD, IDC_THRUST_BACKWARD}) {
                s += Check(dlg, id)->isChecked() ? '1' : '0';
            }
            return s;
        };
        WhenModal<CEditAnimatDlg>([&](CEditAnimatDlg& dlg) {
            QCOMPARE(outputs(dlg), QString("0000"));
            QCOMPARE(Edit(dlg, IDC_GENERATION)->text(), QString("1"));
            Check(dlg, IDC_INPUT_CENTRE)->click();
            Press(Button(dlg, IDC_CYCLE_NETWORK));
            // Inputs act in the same cycle, but a link from another output reads its value from
            // the cycle before. Node 4 is on at once, while node 7 still sees the old 0.
            QCOMPARE(outputs(dlg), QString("1000"));
            Press(Button(dlg, IDC_CYCLE_NETWORK));
            QCOMPARE(outputs(dlg), QString("1001"));
            Check(dlg, IDC_INPUT_CENTRE)->click();
            Check(dlg, IDC_TURN_ANTICLOCKWISE)->click(); // overwritten by the next cycle
            Press(Button(dlg, IDC_CYCLE_NETWORK));
            // Centre is off, so node 4 drops and node 6 fires. Node 7 still follows the 1 that
            // node 4 had a cycle earlier. Node 5 has no links, so its tick is lost.
            QCOMPARE(outputs(dlg), QString("0011"));
            Check(dlg, IDC_SHOW_VISION)->click();
            Press(dlg.OkButton());
        });
        Watchdog watchdog;
        QCOMPARE(EditAnimat(animat, m_host), std::int16_t(1));
        QVERIFY(!watchdog.fired);
        // OK stores the outputs as last shown, 0011, back into the brain's nodes.
        QCOMPARE(animat.m_brain.m_nodes[4].output, std::int16_t(0));
        QCOMPARE(animat.m_brain.m_nodes[6].output, std::int16_t(1));
        QCOMPARE(animat.m_brain.m_nodes[7].output, std::int16_t(1));
        QCOMPARE(animat.m_showVision, std::int16_t(1));
    }

    void editAnimatGlidonButtonOpensEditGlidon()
    {
        AnimatParams animatParams{};
        animatParams.SetDefaults();
        GlidonParams glidonParams = DefaultGlidonParams();
        RandomGenerator random;
        std::int32_t nextId = 0;
        CAnimat animat(&animatParams, &glidonParams, random, nextId);
        animat.m_energy = 0.5;
        WhenModal<CEditAnimatDlg>([](CEditAnimatDlg& dlg) {
            // The nested wait is registered before the press on the Glidon button, which does not
            // return until the nested dialog has closed.
            WhenModal<CEditGlidonDlg>([](CEditGlidonDlg& nested) {
                TypeInto(Edit(nested, IDC_GLIDON_ENERGY), "2.5");
                Press(nested.OkButton());
            });
            Press(Button(dlg, IDC_EDIT_GLIDON));
            Press(dlg.CancelButton());
        });
        Watchdog watchdog;
        ColourMaxima maxima;
        // The result is 0 because the outer dialog was cancelled, yet the energy accepted in the
        // nested one stays on the animat. The maximum passed in follows it up to 2.5.
        QCOMPARE(EditAnimat(animat, m_host, &maxima), std::int16_t(0));
        QVERIFY(!watchdog.fired);
        QCOMPARE(animat.m_energy, 2.5);
        QCOMPARE(maxima.maxEnergy, 2.5);
    }

private:
    QtDialogHost m_host;
    // Filled by the handler that init installs, in the order the dialogs refuse.
    QStringList m_messages;
};

QTEST_MAIN(TestDialogs)
#include "test_dialogs.moc"
