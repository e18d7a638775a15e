#pragma once
#include <QString>
#include <QWidget>

// A few lines of word-wrapped text in a strip of fixed height. New text only
// repaints the strip: unlike a label, it never asks the window to lay itself
// out again, which matters for text that changes many times a second.
class TextStrip : public QWidget {
    Q_OBJECT
public:
    explicit TextStrip(int lines, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return m_text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_lines;
};
