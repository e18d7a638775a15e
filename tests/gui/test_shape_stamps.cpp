// Shapes drawn from stamps are the very pixels QPainter draws: single shapes
// of every kind at random places (across the canvas's edges too, where the
// painter draws them), and whole running worlds in every style, each cycle's
// picture drawn both ways and compared pixel for pixel. Stamps write into the
// canvas's own pixels and never make the image copy itself.
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include <QImage>

#include "animat/animat.h"
#include "glidon/glidon_params.h"
#include "glidon/human_glidon.h"
#include "glidon/random.h"
#include "gui_fixture.h"
#include "canvas/painter_surface.h"
#include "canvas/drawing_cache.h"
#include "canvas/shape_stamps.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"
#include "world/fast_cycle.h"
#include "world/quorvel_doc.h"
#include "world/worker_pool.h"

namespace {

// Where two pictures first differ, or an empty string when they agree.
QString FirstDifference(const QImage& expected, const QImage& actual)
{
    if (expected.size() != actual.size()) {
        return QStringLiteral("sizes differ");
    }
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (expected.pixel(x, y) != actual.pixel(x, y)) {
                return QStringLiteral("pixel %1,%2: painter %3, stamps %4")
                    .arg(x)
                    .arg(y)
                    .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'))
                    .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'));
            }
        }
    }
    return QString();
}

// A picture of random pixels, so that every pixel a shape writes shows.
QImage Noise(int w, int h, QImage::Format format, std::mt19937& random)
{
    QImage image(w, h, format);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            image.setPixel(x, y, 0xff000000u | (random() & 0xffffffu));
        }
    }
    return image;
}

// One drawing call on a surface, made the same way on both.
using Call = std::function<void(DrawSurface&)>;

// Random drawing calls as the glidon drawing makes them: pens and brushes
// pushed and popped around small shapes of every kind, with a dotted pen now
// and then, at points that reach beyond the canvas on every side.
class CallMaker {
public:
    CallMaker(std::mt19937& random, int width, int height) : m_random(random), m_width(width), m_height(height) {}

    // With balanced set, every pen and brush selected is restored at the end.
    std::vector<Call> Make(int count, bool balanced = false)
    {
        std::vector<Call> calls;
        int pens = 0;
        int brushes = 0;
        for (int i = 0; i < count; ++i) {
            switch (Pick(0, 12)) {
            case 0:
                if (pens < 4) {
                    const PenStyle style = Pick(0, 9) == 0 ? PenStyle::Dotted : PenStyle::Solid;
                    const Colour c = AnyColour();
                    calls.push_back([style, c](DrawSurface& s) { s.SelectPen(style, c); });
                    ++pens;
                }
                break;
            case 1:
                if (pens > 0) {
                    calls.push_back([](DrawSurface& s) { s.RestorePen(); });
                    --pens;
                }
                break;
            case 2:
                if (brushes < 4) {
                    const Colour c = AnyColour();
                    calls.push_back([c](DrawSurface& s) { s.SelectBrush(c); });
                    ++brushes;
                }
                break;
            case 3:
                if (brushes > 0) {
                    calls.push_back([](DrawSurface& s) { s.RestoreBrush(); });
                    --brushes;
                }
                break;
            case 4:
            case 5: {
                const std::vector<WindowPoint> p = Points(Pick(0, 5) == 0 ? Pick(1, 4) : 3);
                calls.push_back([p](DrawSurface& s) { s.Polygon(p.data(), static_cast<int>(p.size())); });
                break;
            }
            case 6: {
                const std::vector<WindowPoint> p = Points(Pick(0, 5) == 0 ? Pick(1, 4) : 3);
                calls.push_back([p](DrawSurface& s) { s.Polyline(p.data(), static_cast<int>(p.size())); });
                break;
            }
            case 7:
            case 8: {
                const WindowBox box = Box();
                calls.push_back([box](DrawSurface& s) { s.Ellipse(box); });
                break;
            }
            case 9:
            case 10: {
                const WindowBox box = Box();
                const WindowPoint corner{static_cast<std::int16_t>(box.left), static_cast<std::int16_t>(box.top)};
                calls.push_back([box, corner](DrawSurface& s) { s.Arc(box, corner, corner); });
                break;
            }
            case 11: {
                const WindowBox box = Box();
                const WindowPoint a = Point();
                const WindowPoint b = Point();
                calls.push_back([box, a, b](DrawSurface& s) {
                    s.Arc(box, a, b);
                    s.MoveTo(a);
                    s.LineTo(b);
                });
                break;
            }
            default: {
                const WindowPoint p = Point();
                const Colour c = AnyColour();
                calls.push_back([p, c](DrawSurface& s) { s.SetPixel(p, c); });
                break;
            }
            }
        }
        for (; balanced && pens > 0; --pens) {
            calls.push_back([](DrawSurface& s) { s.RestorePen(); });
        }
        for (; balanced && brushes > 0; --brushes) {
            calls.push_back([](DrawSurface& s) { s.RestoreBrush(); });
        }
        return calls;
    }

    // A line from wherever the last line or move left off.
    Call LineOn()
    {
        const WindowPoint p = Point();
        return [p](DrawSurface& s) { s.LineTo(p); };
    }

private:
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_random); }

    // Mostly the colours of the drawing, often the same for pen and brush.
    Colour AnyColour()
    {
        static const Colour kColours[] = {kBlack, kWhite, kGrey, kRed, kBlue, MakeColour(0, 255, 0)};
        if (Pick(0, 3) == 0) {
            return MakeColour(Pick(0, 255), Pick(0, 255), Pick(0, 255));
        }
        return kColours[Pick(0, 5)];
    }

    // Sizes of the drawing's glidons, now and then one too large for a stamp.
    int Span()
    {
        static const int kSpans[] = {0, 1, 2, 3, 5, 8, 12, 20, 40, 63, 64, 90};
        return kSpans[Pick(0, 11)];
    }

    WindowPoint Point()
    {
        return WindowPoint{static_cast<std::int16_t>(Pick(-30, m_width + 30)),
                           static_cast<std::int16_t>(Pick(-30, m_height + 30))};
    }

    std::vector<WindowPoint> Points(int count)
    {
        const WindowPoint corner = Point();
        const int span = Span();
        std::vector<WindowPoint> points;
        for (int i = 0; i < count; ++i) {
            points.push_back(WindowPoint{static_cast<std::int16_t>(corner.x + Pick(0, span)),
                                         static_cast<std::int16_t>(corner.y + Pick(0, span))});
        }
        return points;
    }

    WindowBox Box()
    {
        const WindowPoint corner = Point();
        const int w = Span() + 1;
        const int h = Pick(0, 2) == 0 ? Span() + 1 : std::max(1, w + Pick(-1, 1));
        return WindowBox{corner.x, corner.y, corner.x + w, corner.y + h};
    }

    std::mt19937& m_random;
    int m_width;
    int m_height;
};

// Draws the calls on a copy of the background through the painter alone and
// with stamps; the two pictures.
std::pair<QImage, QImage> DrawBothWays(const QImage& background, const std::vector<Call>& calls,
                                       DrawingCache& cache, int width, int height)
{
    QImage painted = background.copy();
    QImage stamped = background.copy();
    {
        PainterSurface plain(&painted, width, height);
        PainterSurface fast(&stamped, width, height, &cache);
        for (const Call& call : calls) {
            call(plain);
            call(fast);
        }
    }
    return {painted, stamped};
}

// A way of showing a world: the style bits, the zoom level, the human
// glidon, and the members that show their visual fields.
struct GlidonStyle {
    const char* name;
    std::int16_t style;
    std::int16_t zoom;
    bool human;
    int visionEvery; // every n-th member shows its visual field; 0 none
};

// Two worlds made and run alike: one is drawn through the painter alone,
// on one thread, the other with stamps, its colours and shapes worked out
// on the world's threads first. Each world has its own generator and identity
// counter, seeded alike, so both take the same draws.
struct TwinWorlds {
    CQuorvelDoc painted;
    CQuorvelDoc stamped;
    WorldPicture paintedPicture{painted};
    WorldPicture stampedPicture{stamped};

    TwinWorlds(std::uint32_t seed, int members, const GlidonStyle& look, int width, int height)
    {
        // The stamped world runs (and prepares its drawing) on three
        // threads, the other on one: the cycles give the same bits.
        painted.SetCycleThreads(1);
        stamped.SetCycleThreads(3);
        stamped.SetParallelFrom(1);
        painted.m_random.state = seed;
        stamped.m_random.state = seed;
        Both([&](CQuorvelDoc& doc) {
            doc.m_glidonParams.style = look.style;
            doc.m_glidonParams.zoom = look.zoom;
            doc.m_glidonParams.FitToWindow(WindowRect{0, 0, static_cast<std::int16_t>(width),
                                                      static_cast<std::int16_t>(height)});
            doc.NewWorld(members);
            doc.m_paused = 0;
            if (look.human) {
                doc.OnSimulationHuman();
                doc.m_human->m_targetX = 0.35;
                doc.m_human->m_targetY = -0.2;
                doc.m_human->m_thrust = 1;
            }
            for (int i = 0; look.visionEvery > 0 && i < doc.m_count; i += look.visionEvery) {
                doc.m_animats[i]->m_showVision = 1;
            }
        });
    }

    void Both(const std::function<void(CQuorvelDoc&)>& step)
    {
        step(painted);
        step(stamped);
        QCOMPARE(stamped.m_random.state, painted.m_random.state);
        QCOMPARE(stamped.m_nextId, painted.m_nextId);
    }

    void Cycle()
    {
        Both([](CQuorvelDoc& doc) { doc.RunCycle(); });
    }
};

const GlidonStyle kStyles[] = {
    {"arrow, energy, solid", STYLE_ARROW | STYLE_COLOUR_ENERGY | STYLE_SOLID, 1, false, 0},
    {"arrow, energy, solid, zoomed, human, vision", STYLE_ARROW | STYLE_COLOUR_ENERGY | STYLE_SOLID, 4, true, 7},
    {"arrow, age, outline", STYLE_ARROW | STYLE_COLOUR_AGE, 1, false, 0},
    {"arrow, energy and age, outline, zoomed", STYLE_ARROW | STYLE_COLOUR_ENERGY | STYLE_COLOUR_AGE, 3, true, 0},
    {"circle, energy, solid", STYLE_CIRCLE | STYLE_COLOUR_ENERGY | STYLE_SOLID, 1, false, 0},
    {"circle, age, outline, zoomed, vision", STYLE_CIRCLE | STYLE_COLOUR_AGE, 4, false, 5},
    {"both, energy, solid, human", STYLE_ARROW | STYLE_CIRCLE | STYLE_COLOUR_ENERGY | STYLE_SOLID, 2, true, 0},
    {"both, energy, outline", STYLE_ARROW | STYLE_CIRCLE | STYLE_COLOUR_ENERGY, 1, false, 9},
    {"dot, energy", STYLE_COLOUR_ENERGY, 1, true, 0},
    {"dot, age, trails, zoomed", STYLE_COLOUR_AGE | STYLE_TRAILS, 3, false, 0},
    {"arrow, energy, solid, trails", STYLE_ARROW | STYLE_COLOUR_ENERGY | STYLE_SOLID | STYLE_TRAILS, 1, true, 0},
    {"arrow, energy, outline, trails, zoomed", STYLE_ARROW | STYLE_COLOUR_ENERGY | STYLE_TRAILS, 4, false, 6},
    {"circle, energy, solid, trails", STYLE_CIRCLE | STYLE_COLOUR_ENERGY | STYLE_SOLID | STYLE_TRAILS, 2, false, 0},
    {"circle, age, outline, trails", STYLE_CIRCLE | STYLE_COLOUR_AGE | STYLE_TRAILS, 1, true, 0},
    {"both, energy and age, solid, trails, zoomed",
     STYLE_ARROW | STYLE_CIRCLE | STYLE_COLOUR_ENERGY | STYLE_COLOUR_AGE | STYLE_SOLID | STYLE_TRAILS, 5, true, 8},
    {"both, age, outline, trails", STYLE_ARROW | STYLE_CIRCLE | STYLE_COLOUR_AGE | STYLE_TRAILS, 1, false, 0},
};

} // namespace

class TestShapeStamps : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseTestSettings(); }

    // Many random calls on both image formats stamps draw on, drawn through
    // the painter alone and with stamps, one stamp cache throughout.
    void randomShapesAreThePaintersPixels()
    {
        constexpr int kHeight = 72;
        std::mt19937 random(20240611);
        DrawingCache cache;
        const ShapeStamps& stamps = cache.stamps;
        for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            for (int round = 0; round < 250; ++round) {
                // Images of two widths, so the stamps meet rows of another length.
                const int imageWidth = round % 3 == 0 ? 101 : 96;
                CallMaker maker(random, imageWidth, kHeight);
                const QImage background = Noise(imageWidth, kHeight, format, random);
                const std::vector<Call> calls = maker.Make(40);
                // The extent the surface clips to is sometimes smaller than the image.
                const int width = round % 5 == 0 ? imageWidth - 17 : imageWidth;
                const int height = round % 7 == 0 ? kHeight - 11 : kHeight;
                const auto [painted, stamped] = DrawBothWays(background, calls, cache, width, height);
                const QString difference = FirstDifference(painted, stamped);
                QVERIFY2(difference.isEmpty(),
                         qPrintable(QStringLiteral("format %1, round %2: %3").arg(format).arg(round).arg(difference)));
            }
        }
        // Both ways were taken: shapes from stamps, and shapes across the
        // edges, too large or dotted, left to the painter.
        QVERIFY2(stamps.Stamped() > 2000, qPrintable(QString::number(stamps.Stamped())));
        QVERIFY2(stamps.Declined() > 500, qPrintable(QString::number(stamps.Declined())));
    }

    // Random calls made in pieces on several threads into the canvas's
    // records and finished there give the pixels of making them one by one
    // through the painter alone. Pieces that leave pens or brushes selected,
    // or a piece whose first line starts where the last piece left off, make
    // the records' calls one by one instead; both ways are taken.
    void piecesOnThreadsAreThePaintersPixels()
    {
        constexpr int kWidth = 150;
        constexpr int kHeight = 110;
        std::mt19937 random(915);
        DrawingCache cache;
        WorkerPool pool(3);
        int planned = 0;
        int oneByOne = 0;
        for (int round = 0; round < 300; ++round) {
            CallMaker maker(random, kWidth, kHeight);
            // What the surface holds when the drawing begins: a pen, a
            // brush and a point to draw lines from, now and then.
            const std::vector<Call> before = maker.Make(round % 4 == 0 ? 0 : 6);
            const int pieces = 1 + static_cast<int>(random() % 9);
            const bool balanced = round % 3 != 0;
            std::vector<std::vector<Call>> made;
            for (int p = 0; p < pieces; ++p) {
                std::vector<Call> calls = maker.Make(static_cast<int>(random() % 40), balanced || p == pieces - 1);
                if (round % 11 == 5 && p > 0) {
                    calls.insert(calls.begin(), maker.LineOn());
                }
                made.push_back(std::move(calls));
            }
            // And what is drawn on the surface after, from where it was left.
            const std::vector<Call> after = maker.Make(10);
            const QImage background = Noise(kWidth, kHeight, QImage::Format_RGB32, random);
            QImage expected = background.copy();
            {
                PainterSurface surface(&expected, kWidth, kHeight);
                for (const Call& call : before) {
                    call(surface);
                }
                for (const std::vector<Call>& calls : made) {
                    for (const Call& call : calls) {
                        call(surface);
                    }
                }
                for (const Call& call : after) {
                    call(surface);
                }
            }
            QImage canvas = background.copy();
            {
                PainterSurface surface(&canvas, kWidth, kHeight, &cache);
                for (const Call& call : before) {
                    call(surface);
                }
                DrawRecords* records = surface.Records();
                QVERIFY(records != nullptr);
                records->Begin(pieces, pool.Threads(), surface);
                auto draw = [&](int begin, int end, int) {
                    for (int p = begin; p < end; ++p) {
                        for (const Call& call : made[static_cast<std::size_t>(p)]) {
                            call(records->Piece(p));
                        }
                    }
                };
                pool.ParallelFor(pieces, 1, draw);
                (surface.PlansStand() ? planned : oneByOne) += 1;
                surface.FinishRecords(pool);
                for (const Call& call : after) {
                    call(surface);
                }
            }
            const QString difference = FirstDifference(expected, canvas);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("round %1: %2").arg(round).arg(difference)));
        }
        QVERIFY2(planned > 100, qPrintable(QString::number(planned)));
        QVERIFY2(oneByOne > 30, qPrintable(QString::number(oneByOne)));
    }

    // Every shape and size a stamp can hold, at a place well inside the
    // canvas and at places just inside each edge: each one alone on a blank
    // canvas, with a pen and brush of one colour and of two.
    void everyStampSizeIsThePaintersPixels()
    {
        constexpr int kSize = 140;
        DrawingCache cache;
        const ShapeStamps& stamps = cache.stamps;
        std::mt19937 random(7);
        const QImage background = Noise(kSize, kSize, QImage::Format_RGB32, random);
        QStringList wrong;
        for (int w = 1; w <= ShapeStamps::kMaxSpan + 1; ++w) {
            for (int h = std::max(1, w - 1); h <= std::min(ShapeStamps::kMaxSpan + 1, w + 1); ++h) {
                for (const std::int16_t at : {std::int16_t{0}, std::int16_t{37}, static_cast<std::int16_t>(kSize - w)}) {
                    const WindowBox box{at, at, at + w, at + h};
                    const WindowPoint corner{at, at};
                    const WindowPoint arrow[3] = {{at, static_cast<std::int16_t>(at + h - 1)},
                                                  {static_cast<std::int16_t>(at + w - 1), static_cast<std::int16_t>(at + h / 2)},
                                                  {static_cast<std::int16_t>(at + w / 3), at}};
                    for (const Colour brush : {kBlack, MakeColour(0, 200, 30)}) {
                        const std::vector<Call> calls = {
                            [brush](DrawSurface& s) {
                                s.SelectPen(PenStyle::Solid, kBlack);
                                s.SelectBrush(brush);
                            },
                            [box](DrawSurface& s) { s.Ellipse(box); },
                            [box, corner](DrawSurface& s) { s.Arc(box, corner, corner); },
                            [&arrow](DrawSurface& s) { s.Polygon(arrow, 3); },
                            [&arrow](DrawSurface& s) { s.Polyline(arrow, 3); },
                        };
                        for (std::size_t i = 1; i < calls.size(); ++i) {
                            const auto [painted, stamped] =
                                DrawBothWays(background, {calls[0], calls[i]}, cache, kSize, kSize);
                            const QString difference = FirstDifference(painted, stamped);
                            if (!difference.isEmpty()) {
                                wrong << QStringLiteral("%1x%2 at %3 shape %4: %5").arg(w).arg(h).arg(at).arg(i).arg(difference);
                            }
                        }
                    }
                }
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY(stamps.Stamped() > 0);
    }

    // Seeded worlds in every style, drawn after every cycle through the
    // painter alone and with stamps: the two canvases agree every cycle.
    void worldsArePaintedAlikeEveryCycle()
    {
        constexpr int kWidth = 180;
        constexpr int kHeight = 130;
        std::uint32_t seed = 11;
        for (const GlidonStyle& look : kStyles) {
            TwinWorlds worlds(seed++, 120, look, kWidth, kHeight);
            QImage painted(kWidth, kHeight, QImage::Format_RGB32);
            QImage stamped(kWidth, kHeight, QImage::Format_RGB32);
            DrawingCache cache;
        const ShapeStamps& stamps = cache.stamps;
            for (int cycle = 0; cycle < 250; ++cycle) {
                // A full draw on a cleared canvas first and now and then (as
                // after a dialog), incremental draws otherwise.
                const std::int16_t clear = cycle % 100 == 0 ? 1 : 0;
                {
                    PainterSurface surface(&painted, kWidth, kHeight);
                    DrawAll(worlds.paintedPicture, surface, clear);
                }
                {
                    PainterSurface surface(&stamped, kWidth, kHeight, &cache);
                    DrawAll(worlds.stampedPicture, surface, clear);
                }
                const QString difference = FirstDifference(painted, stamped);
                QVERIFY2(difference.isEmpty(),
                         qPrintable(QStringLiteral("%1, cycle %2: %3").arg(look.name).arg(cycle).arg(difference)));
                worlds.Cycle();
            }
            if ((look.style & (STYLE_ARROW | STYLE_CIRCLE)) != 0) {
                QVERIFY2(stamps.Stamped() > 1000, look.name);
            }
        }
    }

    // The painter makes a shared image its own before drawing; the stamps
    // then write into that image's pixels, never into the copy's, and an
    // image that shares with no other is never copied at all.
    void stampsWriteIntoTheCanvasItself()
    {
        constexpr int kWidth = 120;
        constexpr int kHeight = 90;
        std::mt19937 random(3);
        CallMaker maker(random, kWidth, kHeight);
        const std::vector<Call> calls = maker.Make(300);
        const QImage background = Noise(kWidth, kHeight, QImage::Format_RGB32, random);
        QImage expected = background.copy();
        {
            PainterSurface surface(&expected, kWidth, kHeight);
            for (const Call& call : calls) {
                call(surface);
            }
        }
        DrawingCache cache;
        const ShapeStamps& stamps = cache.stamps;

        QImage canvas = background.copy();
        const uchar* pixels = canvas.constBits();
        {
            PainterSurface surface(&canvas, kWidth, kHeight, &cache);
            for (const Call& call : calls) {
                call(surface);
            }
        }
        QCOMPARE(canvas.constBits(), pixels);
        QVERIFY(FirstDifference(expected, canvas).isEmpty());

        QImage shared = background.copy();
        const QImage held = shared; // shares the pixels until the painter opens
        const QImage heldBefore = held.copy();
        {
            PainterSurface surface(&shared, kWidth, kHeight, &cache);
            for (const Call& call : calls) {
                call(surface);
            }
        }
        QVERIFY(shared.constBits() != held.constBits());
        QVERIFY2(FirstDifference(heldBefore, held).isEmpty(), "the stamps wrote into the other image");
        QVERIFY(FirstDifference(expected, shared).isEmpty());
        QVERIFY(stamps.Stamped() > 0);
    }

    // A canvas with a pixel ratio other than 1 is drawn through a scaling
    // painter: no stamps, and the painter's picture.
    void scaledCanvasIsLeftToThePainter()
    {
        std::mt19937 random(5);
        CallMaker maker(random, 60, 40);
        const std::vector<Call> calls = maker.Make(200);
        QImage background = Noise(120, 80, QImage::Format_RGB32, random);
        background.setDevicePixelRatio(2.0);
        DrawingCache cache;
        const ShapeStamps& stamps = cache.stamps;
        const auto [painted, stamped] = DrawBothWays(background, calls, cache, 60, 40);
        QVERIFY(FirstDifference(painted, stamped).isEmpty());
        QCOMPARE(stamps.Stamped(), std::uint64_t{0});
    }
};

QTEST_MAIN(TestShapeStamps)
#include "test_shape_stamps.moc"
