#include "idle_driver.h"

#include <QApplication>

#include "quorvel_view.h"

IdleDriver::IdleDriver(QObject* parent) : QObject(parent)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &IdleDriver::OnIdle);
}

bool IdleDriver::OnIdle()
{
    if (QApplication::activeModalWidget() != nullptr) {
        m_modalWasOpen = true;
        return false;
    }
    if (m_view == nullptr) {
        return false;
    }
    if (m_modalWasOpen) {
        // The dialog covered the view: draw it whole, as a repaint would.
        m_modalWasOpen = false;
        m_view->RedrawCanvas();
    }
    m_view->IdleStep();
    emit Stepped();
    return true;
}
