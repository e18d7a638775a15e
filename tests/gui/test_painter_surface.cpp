// The QPainter surface: pixels, boxes and shapes land where the drawing code
// puts them, and the highlighted glidon is blue on the canvas while its
// dialog is open.
#include <QImage>

#include "animat/animat.h"
#include "gui_fixture.h"
#include "view/world_drawing.h"
#include "canvas/painter_surface.h"

namespace {

QImage Blank(int w = 60, int h = 40)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The bounding box of the pixels that are not white.
QRect Inked(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}


} // namespace

class TestPainterSurface : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseTestSettings(); }

    void pixelsAndVisibility()
    {
        QImage image = Blank();
        {
            PainterSurface surface(&image, 60, 40);
            QCOMPARE(surface.DeviceWidth(), 60);
            QVERIFY(surface.PointVisible(WindowPoint{59, 39}));
            QVERIFY(!surface.PointVisible(WindowPoint{60, 0}));
            QVERIFY(!surface.PointVisible(WindowPoint{0, -1}));
            QVERIFY(surface.BoxVisible(WindowBox{-5, -5, 1, 1}));
            QVERIFY(!surface.BoxVisible(WindowBox{-5, -5, 0, 0})); // right and bottom are exclusive
            QVERIFY(!surface.BoxVisible(WindowBox{60, 0, 70, 10}));
            QVERIFY(!surface.Painted());
            surface.SetPixel(WindowPoint{10, 20}, kRed);
            surface.SetPixel(WindowPoint{-3, 20}, kRed); // off the surface: nothing
            QVERIFY(surface.Painted());
        }
        QCOMPARE(image.pixelColor(10, 20), QColor(255, 0, 0));
        QCOMPARE(Inked(image), QRect(10, 20, 1, 1));
    }

    void ellipseFitsItsBox()
    {
        QImage image = Blank();
        {
            PainterSurface surface(&image, 60, 40);
            surface.SelectPen(PenStyle::Solid, kBlack);
            surface.SelectBrush(MakeColour(0, 255, 0));
            surface.Ellipse(WindowBox{10, 5, 31, 26});
            surface.RestoreBrush();
            surface.RestorePen();
        }
        QCOMPARE(Inked(image), QRect(QPoint(10, 5), QPoint(30, 25)));
        QCOMPARE(image.pixelColor(20, 15), QColor(0, 255, 0));
    }

    void fullArcAndQuarterArc()
    {
        QImage full = Blank();
        QImage quarter = Blank();
        {
            PainterSurface surface(&full, 60, 40);
            surface.Arc(WindowBox{10, 5, 31, 26}, WindowPoint{0, 0}, WindowPoint{0, 0});
        }
        {
            // Anticlockwise from the ray to the right to the ray upwards: the top right quarter.
            PainterSurface surface(&quarter, 60, 40);
            surface.Arc(WindowBox{10, 5, 31, 26}, WindowPoint{40, 15}, WindowPoint{20, 0});
        }
        QCOMPARE(Inked(full), QRect(QPoint(10, 5), QPoint(30, 25)));
        const QRect q = Inked(quarter);
        QVERIFY2(q.left() >= 19 && q.bottom() <= 16 && q.right() == 30 && q.top() == 5,
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(q.x()).arg(q.y()).arg(q.width()).arg(q.height())));
    }

    // A circle outline (drawn as a whole arc) is erased with a white disc when
    // trails are on, and an outline turned solid is covered by the disc: the
    // disc's outline must lie on the same pixels as the arc's.
    void discCoversTheCircleOutlineOfItsBox()
    {
        QStringList left;
        for (int w = 1; w <= 40; ++w) {
            for (int h = w - 1; h <= w + 1; ++h) {
                if (h < 1) {
                    continue;
                }
                QImage image = Blank();
                {
                    PainterSurface surface(&image, 60, 40);
                    const WindowBox box{5, 0, 5 + w, h};
                    surface.SelectPen(PenStyle::Solid, kBlack);
                    surface.Arc(box, WindowPoint{5, 0}, WindowPoint{5, 0});
                    surface.RestorePen();
                    surface.SelectPen(PenStyle::Solid, kWhite);
                    surface.SelectBrush(kWhite);
                    surface.Ellipse(box);
                    surface.RestoreBrush();
                    surface.RestorePen();
                }
                if (!Inked(image).isEmpty()) {
                    left << QStringLiteral("%1x%2").arg(w).arg(h);
                }
            }
        }
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char(' '))));
    }

    // A solid disc is filled up to its outline, with nothing of the
    // background left between the two.
    void discIsFilledUpToItsOutline()
    {
        for (int w = 3; w <= 30; ++w) {
            QImage image = Blank();
            {
                PainterSurface surface(&image, 60, 40);
                surface.SelectPen(PenStyle::Solid, kBlack);
                surface.SelectBrush(MakeColour(0, 255, 0));
                surface.Ellipse(WindowBox{5, 2, 5 + w, 2 + w});
                surface.RestoreBrush();
                surface.RestorePen();
            }
            // Along the middle row: outline, then fill only, then outline.
            const int y = 2 + (w - 1) / 2;
            int x = 0;
            while (x < 60 && image.pixelColor(x, y) == QColor(Qt::white)) {
                ++x;
            }
            while (x < 60 && image.pixelColor(x, y) == QColor(Qt::black)) {
                ++x;
            }
            int inside = 0;
            while (x < 60 && image.pixelColor(x, y) != QColor(Qt::white)) {
                ++x;
                ++inside;
            }
            QVERIFY2(inside >= w - 4 || w < 5, qPrintable(QStringLiteral("%1: %2").arg(w).arg(inside)));
        }
    }

    void clearFillsTheWholeDevice()
    {
        QImage image = Blank();
        image.fill(Qt::black);
        {
            PainterSurface surface(&image, 60, 40);
            surface.FillRect(WindowBox{0, 0, 60, 40}, kWhite);
        }
        QCOMPARE(Inked(image), QRect());
    }

    void editedAnimatIsBlueOnTheCanvas()
    {
        ShownWorld w;
        CountingHost& host = w.host; // looks at the canvas when Edit Animat opens
        CAnimat& first = *w.doc.m_animats[0];
        first.m_x = 0.0;
        first.m_y = 0.0;
        w.frame->View()->WithClientSurface([&](DrawSurface& s) { DrawAll(w.View().Picture(), s, 1); });
        const WindowPoint at = w.View().Picture().Drawn(0).m_drawnPoint;
        int blueWhileOpen = 0;
        host.peek = [&] {
            QApplication::processEvents();
            const QImage canvas = w.View().Canvas();
            for (int dy = -6; dy <= 6; ++dy) {
                for (int dx = -6; dx <= 6; ++dx) {
                    blueWhileOpen += canvas.pixelColor(at.x + dx, at.y + dy) == QColor(0, 0, 255);
                }
            }
        };
        QTest::mouseDClick(w.frame->windowHandle(), Qt::LeftButton, {}, w.InWindow(QPoint(at.x, at.y)));
        QCOMPARE(host.editAnimat, 1);
        QVERIFY2(blueWhileOpen > 4, qPrintable(QString::number(blueWhileOpen)));
        QVERIFY(w.View().Picture().Drawn(0).m_drawnColour != kBlue);
    }
};

QTEST_MAIN(TestPainterSurface)
#include "test_painter_surface.moc"
