#pragma once
#include <QColor>
#include <QPointF>
#include <QWidget>

#include "view/brain_layout.h"

class CBrain;

// A picture of one brain: 4 input nodes on the left, the hidden nodes in the
// middle, 4 output nodes on the right; every link drawn from its source to
// its target, green for a positive weight and red for a negative one, the
// thicker the heavier; nodes that fired in the last cycle lit in yellow.
class BrainView : public QWidget {
    Q_OBJECT
public:
    explicit BrainView(QWidget* parent = nullptr);

    // Shows the brain as it stands now; an empty brain (or null) shows nothing.
    void ShowBrain(const CBrain* brain);
    const BrainPicture& Picture() const { return m_picture; }

    // The centre of node i in the widget's coordinates.
    QPointF NodeCentre(int i) const;
    double NodeRadius() const;

    static QColor LitColour() { return QColor(255, 210, 0); }
    static QColor DarkColour() { return QColor(70, 70, 90); }

    QSize sizeHint() const override { return QSize(280, 220); }
    QSize minimumSizeHint() const override { return QSize(160, 120); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF Area() const;

    BrainPicture m_picture;
};
