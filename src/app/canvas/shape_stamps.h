#pragma once
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "base/draw_limits.h"

// The small shapes of the picture, drawn without QPainter once their pixels
// are known. On a raster image without a transform QPainter's aliased shapes
// do not change when they are moved by whole pixels, so the pixels of a
// shape depend only on its points relative to a corner (polygons and
// polylines) or on its box's width and height (ellipses). A stamp is such a
// shape rendered once by QPainter on a scratch image, with its pen and brush
// in two marker colours: it records which pixels the pen leaves, which the
// brush, and which nothing. Drawing the shape again anywhere is then writing
// those pixels in the real colours straight into the image's memory, the very
// pixels QPainter would have written.
//
// A stamp is drawn only when it lies wholly within the target's extent;
// otherwise (or for a shape too large, or once the cache is full) the caller
// draws with QPainter as always. The cache keeps its stamps from one drawing
// to the next and grows only when it makes a stamp, so drawing with it
// allocates nothing once every shape in view has its stamp.
class ShapeStamps {
public:
    // Where stamps are drawn: 32-bit pixels of an image, the rows
    // bytesPerLine apart, and the extent a stamp must lie within.
    struct Target {
        std::uint8_t* bits = nullptr;
        qsizetype bytesPerLine = 0;
        int width = 0;
        int height = 0;
    };

    ShapeStamps();

    // The image formats whose opaque pixels are 0xffRRGGBB, as stamps write them.
    static bool CanDrawOn(QImage::Format format);

    // The shapes stamps draw: what QPainter draws with a solid pen of width
    // 1 (and, where filled, a solid brush), aliased.
    enum class Kind : std::uint8_t {
        Polygon,        // drawPolygon(points, count) with the pen and brush
        Polyline,       // drawPolyline(points, count) with the pen
        Ellipse,        // drawEllipse(rect) with the pen and brush
        EllipseOutline, // drawEllipse(rect) with the pen and no brush
    };
    struct Shape {
        Kind kind = Kind::Polygon;
        const QPoint* points = nullptr;
        int count = 0;
        QRect rect;
    };

    // Draws the shape from its stamp, making the stamp first if need be, and
    // returns true; false, with nothing drawn, when the shape has no stamp or
    // its stamp would not lie wholly within the target. pen and brush are
    // opaque colours (the brush is unused by outlines).
    bool Draw(const Target& target, const Shape& shape, QRgb pen, QRgb brush);

    // A shape's stamp and where on the target its corner goes.
    struct Placed {
        std::uint32_t slot = 0;
        int x = 0;
        int y = 0;
    };
    enum class Look : std::uint8_t {
        Stamped,  // the stamp is made and lies within the target
        Declined, // the shape is drawn by QPainter, as Draw would decline it
        Unknown,  // the stamp is not made yet
    };
    // What Draw would do with the shape, looked up without changing
    // anything: any number of threads may look at once, while no stamps are
    // made or drawn.
    Look Lookup(const Target& target, const Shape& shape, Placed& placed) const;

    // Readies the stamps' pixels for targets whose rows lie bytesPerLine
    // apart; then the writes below may run on several threads at once, on
    // parts of the target that do not overlap.
    void PlaceFor(qsizetype bytesPerLine);
    // Writes a looked-up stamp's pixels as Draw would: all of them, or
    // those within clip.
    void Write(const Target& target, const Placed& placed, QRgb pen, QRgb brush) const;
    void WriteWithin(const Target& target, const Placed& placed, QRgb pen, QRgb brush, const QRect& clip) const;
    // The pixels a looked-up stamp covers on the target.
    QRect Extent(const Placed& placed) const;

    // Adds shapes drawn from stamps and shapes left to QPainter elsewhere to
    // the counts below.
    void Count(std::uint64_t stamped, std::uint64_t declined);

    // Shapes with a stamp (and shapes known to have none) held now.
    int Size() const { return m_used; }
    // Shapes drawn from stamps, and shapes asked for but left to the caller.
    std::uint64_t Stamped() const { return m_stamped; }
    std::uint64_t Declined() const { return m_declined; }

    // Points (relative to their corner) and box sizes up to this many pixels
    // have stamps.
    static constexpr int kMaxSpan = kStampSpan - 1;
    // Shapes the cache holds at most; later shapes are drawn by QPainter.
    static constexpr int kMaxShapes = 4096;

private:
    // A pixel of a stamp, relative to the stamp's corner.
    struct Pixel {
        std::int8_t dx;
        std::int8_t dy;
    };

    // A stamp: its pixels (the brush's first, then the pen's, each row by
    // row), and the box of its pixels relative to its corner.
    struct Stamp {
        std::uint64_t key = 0;
        std::uint32_t first = 0;
        std::uint16_t brushPixels = 0;
        std::uint16_t penPixels = 0;
        std::int8_t left = 0;
        std::int8_t top = 0;
        std::int8_t right = 0; // inclusive
        std::int8_t bottom = 0;
        bool used = false;
        bool usable = false; // false: this shape is always drawn by QPainter
    };

    // The shape's key and its stamp's corner on the target; false for a
    // shape that can have no stamp.
    static bool KeyOf(const Shape& shape, std::uint64_t& key, int& x, int& y);
    // The slot holding the key, or the empty slot where it would go.
    std::size_t Probe(std::uint64_t key) const;
    static bool Inside(const Target& target, const Stamp& stamp, int x, int y);
    void Render(Stamp& stamp, const Shape& shape);
    void PlacePixels(qsizetype bytesPerLine);

    std::vector<Stamp> m_table; // open addressing, twice kMaxShapes slots
    std::vector<Pixel> m_pixels;
    // The pixels' places in bytes from the corner, for rows this far apart.
    std::vector<std::int32_t> m_offsets;
    qsizetype m_offsetsPerLine = 0;
    int m_used = 0;
    std::uint64_t m_stamped = 0;
    std::uint64_t m_declined = 0;
    QImage m_scratch;
};
