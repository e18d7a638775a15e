#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>

class CQuorvelView;

// Runs the world in the application's idle time: a zero-interval timer
// that advances the world by one cycle per timeout, so every pending event is
// handled between two cycles. While a modal dialog is open the world stands
// still; when the last one closes the view is drawn whole again. A paused
// world is looked at every few milliseconds rather than continuously.
class IdleDriver : public QObject {
    Q_OBJECT
public:
    explicit IdleDriver(QObject* parent = nullptr);

    void SetView(CQuorvelView* view) { m_view = view; }
    void Start() { m_timer.start(); }
    void Stop() { m_timer.stop(); }
    bool IsRunning() const { return m_timer.isActive(); }
    // Milliseconds between two passes: 0 while the world runs.
    int Interval() const { return m_timer.interval(); }

    // One idle pass; false if a modal dialog kept the world still.
    bool OnIdle();

signals:
    // After every idle pass that ran the world's step.
    void Stepped();

private:
    void Rest(bool resting);

    QTimer m_timer;
    QPointer<CQuorvelView> m_view;
    bool m_modalWasOpen = false;
};
