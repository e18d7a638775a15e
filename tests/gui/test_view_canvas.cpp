// The view's persistent canvas follows the window: when it no longer fits, it
// is made anew and drawn whole before the next incremental draw.
#include <QtTest>

#include "glidon/random.h"
#include "quorvel_view.h"
#include "view/dialog_host.h"
#include "world/quorvel_doc.h"

namespace {

int NonWhitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

class ViewCanvasTest : public QObject {
    Q_OBJECT

private slots:
    void canvasThatNoLongerFitsIsDrawnWholeAgain()
    {
        CQuorvelDoc doc;
        doc.m_random.state = 1;
        doc.NewWorld(25);
        NullDialogHost host;
        CQuorvelView view(doc, host);
        view.resize(400, 300);
        view.RedrawCanvas();
        QVERIFY(NonWhitePixels(view.Canvas()) > 0);

        // A size change the window was not told about yet: the paused world
        // draws nothing itself, yet the new canvas shows the world.
        view.resize(500, 420);
        QCOMPARE(view.IdleStep(), std::int16_t{0});
        QCOMPARE(view.Canvas().size(), QSize(500, 420) * view.devicePixelRatioF());
        QVERIFY(NonWhitePixels(view.Canvas()) > 0);
    }
};

QTEST_MAIN(ViewCanvasTest)
#include "test_view_canvas.moc"
