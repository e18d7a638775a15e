#pragma once
#include <cstdint>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "base/draw_records.h"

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

    // Each draws the shape QPainter would draw with a solid pen of width 1
    // (and, where filled, a solid brush), aliased, and returns true; false,
    // with nothing drawn, when the shape has no stamp or its stamp would not
    // lie wholly within the target. pen and brush are opaque colours.
    // drawPolygon with the pen and brush:
    bool Polygon(const Target& target, const QPoint* points, int count, QRgb pen, QRgb brush);
    // drawPolyline with the pen:
    bool Polyline(const Target& target, const QPoint* points, int count, QRgb pen);
    // drawEllipse(rect) with the pen and brush:
    bool Ellipse(const Target& target, const QRect& rect, QRgb pen, QRgb brush);
    // drawEllipse(rect) with the pen and no brush:
    bool EllipseOutline(const Target& target, const QRect& rect, QRgb pen);

    // The records in which the canvas's drawing is made ready on several
    // threads, kept here with the stamps from one drawing to the next.
    DrawRecords& Records() { return m_records; }

    // Shapes with a stamp (and shapes known to have none) held now.
    int Size() const { return m_used; }
    // Shapes drawn from stamps, and shapes asked for but left to the caller.
    std::uint64_t Stamped() const { return m_stamped; }
    std::uint64_t Declined() const { return m_declined; }

    // Points (relative to their corner) and box sizes up to this many pixels
    // have stamps.
    static constexpr int kMaxSpan = 63;
    // Shapes the cache holds at most; later shapes are drawn by QPainter.
    static constexpr int kMaxShapes = 4096;

private:
    enum class Kind : std::uint8_t { Polygon, Polyline, Ellipse, EllipseOutline };

    // A pixel of a stamp, relative to the stamp's corner.
    struct Pixel {
        std::int8_t dx;
        std::int8_t dy;
    };

    // A stamp: its pixels (the brush's first, then the pen's), and the box
    // of its pixels relative to its corner.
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

    const Stamp* Find(std::uint64_t key, Kind kind, const QPoint* points, int count, const QRect& rect);
    void Render(Stamp& stamp, Kind kind, const QPoint* points, int count, const QRect& rect);
    bool Draw(const Target& target, const Stamp* stamp, int x, int y, QRgb pen, QRgb brush);
    void PlacePixels(qsizetype bytesPerLine);
    bool PointShape(const Target& target, Kind kind, const QPoint* points, int count, QRgb pen, QRgb brush);
    bool BoxShape(const Target& target, Kind kind, const QRect& rect, QRgb pen, QRgb brush);

    std::vector<Stamp> m_table; // open addressing, twice kMaxShapes slots
    std::vector<Pixel> m_pixels;
    // The pixels' places in bytes from the corner, for rows this far apart.
    std::vector<std::int32_t> m_offsets;
    qsizetype m_offsetsPerLine = 0;
    int m_used = 0;
    std::uint64_t m_stamped = 0;
    std::uint64_t m_declined = 0;
    QImage m_scratch;
    DrawRecords m_records;
};
