// Printing: the whole view on the page, at its own scale where it fits and
// scaled down to fit otherwise, centred.
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <vector>

#include "gui_fixture.h"
#include "view/view_mapping.h"

namespace {

// A patch of non-white pixels that touch each other (8-connected).
struct Blob {
    // In image pixels; as with any QRect, right() and bottom() are the last pixels inside the box,
    // not one past it.
    QRect box;
    int pixels = 0;
    // Goes through QRectF because QRect::center() rounds to whole pixels: a box 4 wide starting at
    // x = 10 has its centre at 12.0 here, but at 11 by QRect.
    QPointF Centre() const { return QRectF(box).center(); }
};

// Scans row by row and, at each inked pixel not yet seen, flood fills the whole patch with an
// explicit stack, so a large patch cannot exhaust the call stack. Blobs come out in the order in
// which their topmost rows are met. An all-white image gives an empty vector.
std::vector<Blob> FindBlobs(const QImage& image)
{
    const int w = image.width();
    const int h = image.height();
    std::vector<char> seen(static_cast<std::size_t>(w) * h, 0);
    // The mask drops the alpha byte, so only the colour decides what counts as ink.
    auto inked = [&image](int x, int y) { return (image.pixel(x, y) & 0xffffff) != 0xffffff; };
    std::vector<Blob> blobs;
    std::vector<QPoint> stack;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (seen[y * w + x] || !inked(x, y)) {
                continue;
            }
            Blob blob;
            blob.box = QRect(x, y, 1, 1);
            stack.push_back(QPoint(x, y));
            // Marked when pushed, not when popped; otherwise several neighbours could push the
            // same pixel and it would be counted more than once.
            seen[y * w + x] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++blob.pixels;
                blob.box = blob.box.united(QRect(p, QSize(1, 1)));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx;
                        const int ny = p.y() + dy;
                        // The bounds are tested first, since seen and the image may only be
                        // indexed inside w x h. The pixel itself (dx = dy = 0) drops out because
                        // it is already seen.
                        if (nx >= 0 && ny >= 0 && nx < w && ny < h && !seen[ny * w + nx] && inked(nx, ny)) {
                            seen[ny * w + nx] = 1;
                            stack.push_back(QPoint(nx, ny));
                        }
                    }
                }
            }
            blobs.push_back(blob);
        }
    }
    return blobs;
}

// A glidon drawn at least this far inside the view's edges.
constexpr int kInset = 30;

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseTestSettings(); }

    void theWholeViewIsOnThePage_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("landscape");
        QTest::newRow("large window, portrait") << QSize(1250, 960) << false;
        QTest::newRow("large window, landscape") << QSize(1250, 960) << true;
        QTest::newRow("default window, portrait") << QSize(820, 680) << false;
        QTest::newRow("small window, portrait") << QSize(420, 340) << false;
    }

    // The members stand in five stacks: one near each corner of the view and
    // one on the world's origin. The page must show all five, the corners in
    // the view's proportions, at the view's scale where it fits, centred.
    void theWholeViewIsOnThePage()
    {
        QFETCH(QSize, window);
        QFETCH(bool, landscape);
        ShownWorld w;
        w.frame->resize(window);
        // A resize may take effect only after the window system has answered, so this waits for
        // it; the spots below are worked out from the view's final size.
        QTRY_COMPARE(w.frame->size(), window);
        QCoreApplication::processEvents();
        CQuorvelView& view = w.View();
        view.RedrawCanvas(); // the mapping of the view as it now is
        const GlidonParams& params = w.doc.m_glidonParams;
        const int vw = view.width();
        const int vh = view.height();
        const QPoint spots[5] = {QPoint(kInset, kInset), QPoint(vw - kInset, kInset), QPoint(kInset, vh - kInset),
                                 QPoint(vw - kInset, vh - kInset), QPoint(params.centreX, params.centreY)};
        // Dealt round the spots by i % 5, so members 0, 5, 10 and so on share the first one. At
        // least five members are needed for every spot to be taken.
        for (int i = 0; i < w.doc.m_count; ++i) {
            CAnimat& a = *w.doc.m_animats[i];
            const QPoint spot = spots[i % 5];
            // World coordinates are set from window ones, so that each member is drawn at its
            // chosen pixel of the view.
            a.m_x = WorldXOf(params, static_cast<std::int16_t>(spot.x()));
            a.m_y = WorldYOf(params, static_cast<std::int16_t>(spot.y()));
            a.m_heading = 0.0;
            a.m_energy = 1.0;
            a.m_age = 0;
        }

        QTemporaryDir dir;
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("page.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        // The PDF is only checked for being written and not empty; the layout is checked on the
        // image below.
        QVERIFY(w.frame->PrintTo(printer));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("page.pdf"))).size() > 0);

        // The same page drawn into an image of the printer's page extent.
        const int pw = printer.width();
        const int ph = printer.height();
        QImage page(pw, ph, QImage::Format_RGB32);
        // Black counts as ink, so any part of the page that DrawPage leaves unpainted shows up as
        // an extra blob or one that touches the edge, and fails the checks below.
        page.fill(Qt::black);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&page);
            view.DrawPage(painter, pw, ph);
        }
        std::vector<Blob> blobs = FindBlobs(page);
        // The origin mark is a single pixel, and a scaled-down page may show
        // it or not; the glidons are larger.
        blobs.erase(std::remove_if(blobs.begin(), blobs.end(), [](const Blob& b) { return b.pixels < 3; }),
                    blobs.end());
        QCOMPARE(int(blobs.size()), 5);
        for (const Blob& b : blobs) {
            QVERIFY2(b.box.left() > 0 && b.box.top() > 0 && b.box.right() < pw - 1 && b.box.bottom() < ph - 1,
                     "a glidon touches the edge of the page");
        }

        // Starts inside out, so that the first blob replaces all four values. The stack on the
        // origin lies between the corners and does not move the extremes.
        double left = pw, right = 0, top = ph, bottom = 0;
        for (const Blob& b : blobs) {
            left = std::min(left, b.Centre().x());
            right = std::max(right, b.Centre().x());
            top = std::min(top, b.Centre().y());
            bottom = std::max(bottom, b.Centre().y());
        }
        const QRectF corners(QPointF(left, top), QPointF(right, bottom));
        // The tighter direction decides, and the picture is never enlarged. For example, a 1000 x
        // 800 view on an 800 x 1000 page gives min(1, 0.8, 1.25) = 0.8; corner glidons 940 apart
        // in the view are then 752 apart on the page, and 752 / 940 is 0.8 again.
        const double expected = std::min({1.0, double(pw) / vw, double(ph) / vh});
        const double scaleX = corners.width() / (vw - 2 * kInset);
        const double scaleY = corners.height() / (vh - 2 * kInset);
        QVERIFY2(std::abs(scaleX - expected) < 0.02 && std::abs(scaleY - expected) < 0.02,
                 qPrintable(QStringLiteral("scale %1 x %2, expected %3").arg(scaleX).arg(scaleY).arg(expected)));
        // Centred: the middle of the corners is the middle of the page.
        QVERIFY2(std::abs(corners.center().x() - pw / 2.0) <= 3 && std::abs(corners.center().y() - ph / 2.0) <= 3,
                 qPrintable(QStringLiteral("centre %1,%2 on a page %3 x %4")
                                .arg(corners.center().x())
                                .arg(corners.center().y())
                                .arg(pw)
                                .arg(ph)));
    }

    // Each row gives a picture size, a page size and the rectangle expected. In "both" the ratios
    // are 800 / 1600 = 0.5 and 1000 / 4000 = 0.25; the smaller gives 400 x 1000, and the 200 left
    // over on each side centres it.
    void placementKeepsScaleAspectAndCentre_data()
    {
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("page");
        QTest::addColumn<QRectF>("placed");
        QTest::newRow("fits") << QSizeF(400, 300) << QSizeF(800, 1000) << QRectF(200, 350, 400, 300);
        QTest::newRow("exactly") << QSizeF(800, 1000) << QSizeF(800, 1000) << QRectF(0, 0, 800, 1000);
        QTest::newRow("too wide") << QSizeF(1600, 600) << QSizeF(800, 1000) << QRectF(0, 350, 800, 300);
        QTest::newRow("too tall") << QSizeF(400, 2000) << QSizeF(800, 1000) << QRectF(300, 0, 200, 1000);
        QTest::newRow("both") << QSizeF(1600, 4000) << QSizeF(800, 1000) << QRectF(200, 0, 400, 1000);
        // A view without a size offers nothing to scale by; the expected result is a null
        // rectangle.
        QTest::newRow("no view") << QSizeF(0, 0) << QSizeF(800, 1000) << QRectF();
    }

    // Checks the arithmetic alone, with neither a window nor a printer, so its results are exact
    // where the page test needs tolerances.
    void placementKeepsScaleAspectAndCentre()
    {
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, page);
        QFETCH(QRectF, placed);
        QCOMPARE(CQuorvelView::PlaceOnPage(picture, page), placed);
    }
};

QTEST_MAIN(TestPrinting)
#include "test_printing.moc"
