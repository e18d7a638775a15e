/*
 * Saves drawn canvases as numbered PNG files; Start prepares the folder and resets the counters
 * before CycleDrawn uses them.
 */
#include "frame_recorder.h"

#include <QCoreApplication>

QString FrameRecorder::FrameName(int number)
{
    return QStringLiteral("frame-%1.png").arg(number, 6, 10, QLatin1Char('0'));
}

bool FrameRecorder::Start(const QString& folder, int every, QString& error)
{
    QDir dir(folder);
    if (!dir.mkpath(QStringLiteral("."))) {
        error = QCoreApplication::translate("FrameRecorder", "Cannot make the folder %1.").arg(folder);
        return false;
    }
    m_folder = dir;
    m_every = every < 1 ? 1 : every;
    m_drawn = 0;
    m_written = 0;
    m_recording = true;
    return true;
}

bool FrameRecorder::CycleDrawn(const QImage& canvas, QString& error)
{
    if (!m_recording) {
        return true;
    }
    // Counting starts at 0, so the first drawn cycle is written; with every at 3, turns 0, 3 and 6
    // are. Names follow m_written instead, which leaves no gaps in the numbering.
    const int turn = m_drawn++;
    if (turn % m_every != 0) {
        return true;
    }
    const QString path = m_folder.filePath(FrameName(m_written));
    if (canvas.isNull() || !canvas.save(path, "PNG")) {
        error = QCoreApplication::translate("FrameRecorder", "Cannot write %1.").arg(path);
        m_recording = false;
        return false;
    }
    m_written++;
    return true;
}
