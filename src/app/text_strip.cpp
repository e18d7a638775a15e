/*
 * Paints stored text into a widget whose height is fixed once, at construction, from the font's
 * line spacing and the number of lines.
 */
#include "text_strip.h"

#include <QPainter>

TextStrip::TextStrip(int lines, QWidget* parent) : QWidget(parent), m_lines(lines < 1 ? 1 : lines)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

void TextStrip::setText(const QString& text)
{
    if (text != m_text) {
        m_text = text;
        update();
    }
}

QSize TextStrip::sizeHint() const
{
    // At a line spacing of 15, three lines give 3 * 15 + 4 = 49 pixels; the 4 covers paintEvent's
    // margins of 2 above and below.
    return QSize(200, fontMetrics().lineSpacing() * m_lines + 4);
}

QSize TextStrip::minimumSizeHint() const { return QSize(40, sizeHint().height()); }

void TextStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_text);
}
