#include "idle_driver.h"

#include <QApplication>

#include "quorvel_view.h"

IdleDriver::IdleDriver(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &IdleDriver::OnIdle);
}

namespace {

// While nothing can advance (a paused world, a modal dialog) the passes come
// this many milliseconds apart instead of back to back, so that a paused
// program does not keep a processor busy.
constexpr int kRestingInterval = 15;

} // namespace

void IdleDriver::Rest(bool resting)
{
    const int interval = resting ? kRestingInterval : 0;
    if (m_timer.interval() != interval) {
        m_timer.setInterval(interval);
    }
}

bool IdleDriver::OnIdle()
{
    if (QApplication::activeModalWidget() != nullptr) {
        m_modalWasOpen = true;
        Rest(true);
        return false;
    }
    if (m_view == nullptr) {
        Rest(true);
        return false;
    }
    if (m_modalWasOpen) {
        // The dialog covered the view: draw it whole, as a repaint would.
        m_modalWasOpen = false;
        m_view->RedrawCanvas();
    }
    const bool ran = m_view->IdleStep() != 0;
    Rest(!ran);
    emit Stepped();
    return true;
}
