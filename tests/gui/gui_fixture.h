#pragma once
#include <functional>
#include <memory>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "animat/animat.h"
#include "view/animat_dialogs.h"
#include "app_settings.h"
#include "view/glidon_dialogs.h"
#include "glidon/random.h"
#include "main_frame.h"
#include "quorvel_view.h"
#include "view/dialog_host.h"
#include "world/quorvel_doc.h"
#include "view/welcome_data.h"

// Settings of the tests go to Qt's test location, never the user's file.
inline void UseTestSettings()
{
    QStandardPaths::setTestModeEnabled(true);
    QFile::remove(SettingsFilePath());
}

// Dialogs answered by the test without showing anything: each ends with the
// answer given and is counted by kind.
class CountingHost : public DialogHost {
public:
    bool answer = false;
    int welcome = 0;
    int glidonProperties = 0;
    int editGlidon = 0;
    int animatProperties = 0;
    int editAnimat = 0;
    std::function<void()> peek; // runs when Edit Animat opens, if set
    std::function<void(WelcomeData&)> onWelcome; // types into the Welcome dialog, if set

    bool RunWelcome(WelcomeData& d) override
    {
        if (onWelcome) {
            onWelcome(d);
        }
        return End(++welcome, d);
    }
    bool RunGlidonProperties(GlidonPropertiesData& d) override { return End(++glidonProperties, d); }
    bool RunEditGlidon(EditGlidonData& d) override { return End(++editGlidon, d); }
    bool RunAnimatProperties(AnimatPropertiesData& d) override { return End(++animatProperties, d); }
    bool RunEditAnimat(EditAnimatData& d) override
    {
        if (peek) {
            peek();
        }
        return End(++editAnimat, d);
    }

private:
    bool End(int, DialogData& data) { return answer && !data.Accept().has_value(); }
};

// The main window on a new world of 25 members, shown, without the start-up
// dialog. Its dialogs are answered by host.
struct ShownWorld {
    CQuorvelDoc doc;
    CountingHost host;
    std::unique_ptr<CMainFrame> frame;

    ShownWorld()
    {
        doc.m_random.state = 1;
        doc.NewWorld(25);
        frame = std::make_unique<CMainFrame>(doc, host);
        frame->resize(800, 600);
        frame->show();
        if (!QTest::qWaitForWindowExposed(frame.get())) {
            qWarning("the main window was not exposed");
        }
        frame->activateWindow();
        if (!QTest::qWaitForWindowActive(frame.get())) {
            qWarning("the main window did not become active");
        }
    }

    CQuorvelView& View() const { return *frame->View(); }
    // A point of the view in the main window's coordinates.
    QPoint InWindow(QPoint viewPoint) const { return View().mapTo(frame.get(), viewPoint); }
};

// Runs answer on the next modal dialog once it is open; the caller then
// starts what opens it. answered tells whether it came.
class ModalAnswer : public QObject {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr && !answered) {
                answered = true;
                m_timer.stop();
                m_answer(modal);
            }
        });
        m_timer.start();
    }

    bool answered = false;

private:
    std::function<void(QWidget*)> m_answer;
    QTimer m_timer;
};

// Presses a button of a message box and keeps its text and caption.
inline std::function<void(QWidget*)> PressInMessageBox(QMessageBox::StandardButton button, QString* text,
                                                       QString* caption = nullptr)
{
    return [button, text, caption](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box != nullptr, "a message box was expected");
        if (text != nullptr) {
            *text = box->text();
        }
        if (caption != nullptr) {
            *caption = box->windowTitle();
        }
        box->button(button)->click();
    };
}
