#pragma once
#include <QDir>
#include <QImage>
#include <QString>

// Records a film as numbered PNG frames: every Kth drawn cycle's canvas is
// written to the folder as frame-000000.png, frame-000001.png and so on,
// the numbering that scripts/frames-to-video.sh reads.
class FrameRecorder {
public:
    // Starts recording into folder (made if missing); false with a message if
    // it cannot be made.
    bool Start(const QString& folder, int every, QString& error);
    void Stop() { m_recording = false; }
    bool Recording() const { return m_recording; }
    int Every() const { return m_every; }
    int FramesWritten() const { return m_written; }
    QString Folder() const { return m_folder.path(); }

    // A drawn cycle; writes the canvas when its turn comes. False with a
    // message when a frame could not be written (recording then stops).
    bool CycleDrawn(const QImage& canvas, QString& error);

    static QString FrameName(int number);

private:
    QDir m_folder;
    int m_every = 1;
    int m_drawn = 0;
    int m_written = 0;
    bool m_recording = false;
};
