/*
 * Draws small shapes by copying remembered pixels instead of running QPainter each time. KeyOf
 * turns a shape into a number that does not depend on its position, and Probe finds its slot in a
 * hash table. Draw renders an unknown shape once on a scratch image, where Render collects its
 * pixels, and then writes it in the wanted colours. Lookup, Write, WriteWithin and Extent only
 * read, so planning and writing can run on several threads as long as no thread calls Draw or
 * PlaceFor meanwhile. The byte offsets of all stamps hold for one row distance at a time.
 */
#include "canvas/shape_stamps.h"

#include <algorithm>

#include <QPainter>
#include <QPen>

namespace {

// Room around a shape on the scratch image; a stamp whose pixels reach the
// scratch image's border may have been cut off, and is not used.
constexpr int kMargin = 4;
// A span of kMaxSpan covers one pixel more than its length, and the margin is needed on both
// sides.
constexpr int kScratchSize = ShapeStamps::kMaxSpan + 1 + 2 * kMargin;
constexpr int kTableSlots = 2 * ShapeStamps::kMaxShapes; // a power of two
// The pixels of all stamps together: room for the usual shapes at first,
// more as larger ones come, up to a bound.
constexpr std::size_t kFirstPixels = std::size_t{1} << 15;
// Once this many pixels are held, a further shape that sets pixels is marked unusable and is left
// to the painter.
constexpr std::size_t kMaxPixels = std::size_t{1} << 19;
// Four points take 5 + 4 * 12 = 53 bits, so a key fits in 64.
constexpr int kMaxPoints = 4;

// The marker colours of a stamp's rendering: pen, brush and background.
constexpr QRgb kPenMarker = 0xff102030u;
constexpr QRgb kBrushMarker = 0xff405060u;
constexpr QRgb kBackground = 0xff708090u;

std::size_t SlotOf(std::uint64_t key)
{
    // The multiplication spreads the key's bits upwards; the shift keeps the top 13 bits and the
    // mask cuts them to the table's size.
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> 51) & (kTableSlots - 1);
}

} // namespace

static_assert((kTableSlots & (kTableSlots - 1)) == 0);
static_assert(kScratchSize <= 127, "a stamp's offsets are held in 8 bits");

ShapeStamps::ShapeStamps()
    : m_table(kTableSlots), m_scratch(kScratchSize, kScratchSize, QImage::Format_RGB32)
{
    m_pixels.reserve(kFirstPixels);
    m_offsets.reserve(kFirstPixels);
}

bool ShapeStamps::CanDrawOn(QImage::Format format)
{
    // Both formats hold a pixel in four bytes laid out as QRgb, and premultiplying leaves an
    // opaque colour unchanged, so colours can be stored directly.
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// A polygon's or polyline's key: the kind, the count and every point
// relative to the points' top left corner, six bits a coordinate. An
// ellipse's key: the kind and its rectangle's width and height.
bool ShapeStamps::KeyOf(const Shape& shape, std::uint64_t& key, int& x, int& y)
{
    if (shape.kind == Kind::Ellipse || shape.kind == Kind::EllipseOutline) {
        const int w = shape.rect.width();
        const int h = shape.rect.height();
        // Zero is allowed, as a flat ellipse still has a key; a negative or too large size has
        // none.
        if (w < 0 || h < 0 || w > kMaxSpan || h > kMaxSpan) {
            return false;
        }
        key = static_cast<std::uint64_t>(shape.kind) | (static_cast<std::uint64_t>(w) << 5)
            | (static_cast<std::uint64_t>(h) << 11);
        x = shape.rect.left();
        y = shape.rect.top();
        return true;
    }
    const QPoint* points = shape.points;
    const int count = shape.count;
    if (count < 1 || count > kMaxPoints) {
        return false;
    }
    int left = points[0].x();
    int top = points[0].y();
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        top = std::min(top, points[i].y());
    }
    // The kind starts at bit 0, the count at bit 2 and the points at bit 5. For (10,20) and
    // (13,24) the corner is (10,20), and the second point's 3 and 4 go in at bits 17 and 23.
    key = static_cast<std::uint64_t>(shape.kind) | (static_cast<std::uint64_t>(count) << 2);
    int shift = 5;
    for (int i = 0; i < count; ++i) {
        const int dx = points[i].x() - left;
        const int dy = points[i].y() - top;
        if (dx > kMaxSpan || dy > kMaxSpan) {
            return false;
        }
        key |= static_cast<std::uint64_t>(dx) << shift;
        key |= static_cast<std::uint64_t>(dy) << (shift + 6);
        shift += 12;
    }
    x = left;
    y = top;
    return true;
}

std::size_t ShapeStamps::Probe(std::uint64_t key) const
{
    std::size_t slot = SlotOf(key);
    // Linear probing, wrapping at the table's end. It stops at the key or at a free slot, and
    // there is always a free one, since at most kMaxShapes slots, half the table, are taken.
    while (m_table[slot].used && m_table[slot].key != key) {
        slot = (slot + 1) & (kTableSlots - 1);
    }
    return slot;
}

bool ShapeStamps::Inside(const Target& target, const Stamp& stamp, int x, int y)
{
    // The stamp's edges are inclusive and may be negative relative to the corner, so all four
    // sides are tested.
    return x + stamp.left >= 0 && y + stamp.top >= 0 && x + stamp.right < target.width
        && y + stamp.bottom < target.height;
}

ShapeStamps::Look ShapeStamps::Lookup(const Target& target, const Shape& shape, Placed& placed) const
{
    std::uint64_t key = 0;
    int x = 0;
    int y = 0;
    if (!KeyOf(shape, key, x, y)) {
        return Look::Declined;
    }
    const std::size_t slot = Probe(key);
    const Stamp& stamp = m_table[slot];
    if (!stamp.used) {
        // Unknown tells Draw that it may make the stamp; with the table full the shape is
        // declined, which keeps the probing short and finite.
        return m_used >= kMaxShapes ? Look::Declined : Look::Unknown;
    }
    // An unusable stamp is declined wherever it is placed, while one that crosses the image's edge
    // is declined only for this position.
    if (!stamp.usable || !Inside(target, stamp, x, y)) {
        return Look::Declined;
    }
    placed = Placed{static_cast<std::uint32_t>(slot), x, y};
    return Look::Stamped;
}

bool ShapeStamps::Draw(const Target& target, const Shape& shape, QRgb pen, QRgb brush)
{
    Placed placed;
    Look look = Lookup(target, shape, placed);
    if (look == Look::Unknown) {
        std::uint64_t key = 0;
        int x = 0;
        int y = 0;
        KeyOf(shape, key, x, y);
        Stamp& stamp = m_table[Probe(key)];
        // The slot is taken before rendering and stays taken if Render gives up, so a shape that
        // cannot have a stamp is not rendered again at every call.
        stamp.used = true;
        stamp.key = key;
        ++m_used;
        Render(stamp, shape);
        // The second lookup decides whether the new stamp is usable and lies inside the image.
        look = Lookup(target, shape, placed);
    }
    if (look != Look::Stamped) {
        ++m_declined;
        return false;
    }
    ++m_stamped;
    // Render may just have added offsets for the old row distance, so this check has to come after
    // it.
    if (target.bytesPerLine != m_offsetsPerLine) {
        PlacePixels(target.bytesPerLine);
    }
    Write(target, placed, pen, brush);
    return true;
}

// Renders the shape with its corner at (kMargin, kMargin) through the same
// QPainter calls the drawing surface makes, and reads back its pixels.
void ShapeStamps::Render(Stamp& stamp, const Shape& shape)
{
    const Kind kind = shape.kind;
    const QPoint* points = shape.points;
    const int count = shape.count;
    const QRect& rect = shape.rect;
    // Stays false through the early return below and turns true only once every field is filled
    // in.
    stamp.usable = false;
    m_scratch.fill(kBackground);
    {
        // The inner block ends the painter before the scratch pixels are read.
        QPainter painter(&m_scratch);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipRect(QRect(0, 0, kScratchSize, kScratchSize));
        painter.setPen(QPen(QColor::fromRgb(kPenMarker), 1, Qt::SolidLine));
        painter.setBrush(QColor::fromRgb(kBrushMarker));
        if (kind == Kind::Polygon || kind == Kind::Polyline) {
            int left = points[0].x();
            int top = points[0].y();
            for (int i = 1; i < count; ++i) {
                left = std::min(left, points[i].x());
                top = std::min(top, points[i].y());
            }
            QPoint moved[kMaxPoints];
            for (int i = 0; i < count; ++i) {
                moved[i] = points[i] - QPoint(left, top) + QPoint(kMargin, kMargin);
            }
            if (kind == Kind::Polygon) {
                painter.drawPolygon(moved, count);
            } else {
                painter.drawPolyline(moved, count);
            }
        } else {
            if (kind == Kind::EllipseOutline) {
                painter.setBrush(Qt::NoBrush);
            }
            painter.drawEllipse(QRect(kMargin, kMargin, rect.width(), rect.height()));
        }
    }
    // A polyline or an outline has no filled inside, so a brush pixel in its rendering makes the
    // stamp unusable.
    const bool brushAllowed = kind == Kind::Polygon || kind == Kind::Ellipse;
    const std::size_t first = m_pixels.size();
    int left = kScratchSize;
    int top = kScratchSize;
    int right = -1;
    int bottom = -1;
    std::size_t brushPixels = 0;
    // Two passes over the rendering: the brush's pixels, then the pen's.
    for (const QRgb marker : {kBrushMarker, kPenMarker}) {
        for (int y = 0; y < kScratchSize; ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(m_scratch.constScanLine(y));
            for (int x = 0; x < kScratchSize; ++x) {
                const QRgb pixel = row[x];
                if (pixel == kBackground) {
                    continue;
                }
                const bool onBorder = x == 0 || y == 0 || x == kScratchSize - 1 || y == kScratchSize - 1;
                const bool known = pixel == kPenMarker || (brushAllowed && pixel == kBrushMarker);
                // Giving up cuts both lists back to where this stamp began, which also drops brush
                // pixels kept in the first pass. The two lists must stay equally long, as they
                // share their indices.
                if (onBorder || !known || m_pixels.size() == kMaxPixels) {
                    m_pixels.resize(first);
                    m_offsets.resize(first);
                    return;
                }
                if (pixel != marker) {
                    continue;
                }
                m_pixels.push_back(Pixel{static_cast<std::int8_t>(x - kMargin), static_cast<std::int8_t>(y - kMargin)});
                // With 400 bytes a row, a pixel two rows below the corner and three to its left
                // has the offset 2 * 400 - 3 * 4 = 788.
                m_offsets.push_back(static_cast<std::int32_t>((y - kMargin) * m_offsetsPerLine + (x - kMargin) * 4));
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (marker == kBrushMarker) {
            brushPixels = m_pixels.size() - first;
        }
    }
    if (right < 0) {
        // Nothing drawn: the stamp still asks for its corner to lie inside.
        left = right = top = bottom = kMargin;
    }
    // A stamp is one run in the lists, brush pixels first and pen pixels after, so a start and two
    // counts describe it.
    stamp.first = static_cast<std::uint32_t>(first);
    stamp.brushPixels = static_cast<std::uint16_t>(brushPixels);
    stamp.penPixels = static_cast<std::uint16_t>(m_pixels.size() - first - brushPixels);
    stamp.left = static_cast<std::int8_t>(left - kMargin);
    stamp.top = static_cast<std::int8_t>(top - kMargin);
    stamp.right = static_cast<std::int8_t>(right - kMargin);
    stamp.bottom = static_cast<std::int8_t>(bottom - kMargin);
    stamp.usable = true;
}

// The byte offsets of every stamp's pixels for another distance between rows.
void ShapeStamps::PlacePixels(qsizetype bytesPerLine)
{
    // All stamps share this one distance, so a change recomputes every offset; switching between
    // images with different row lengths repeats that work.
    m_offsetsPerLine = bytesPerLine;
    for (std::size_t i = 0; i < m_pixels.size(); ++i) {
        m_offsets[i] = static_cast<std::int32_t>(m_pixels[i].dy * bytesPerLine + m_pixels[i].dx * 4);
    }
}

void ShapeStamps::PlaceFor(qsizetype bytesPerLine)
{
    // Called before stamps are written on several threads, because Write and WriteWithin use the
    // offsets as they are and do not check the row distance.
    if (bytesPerLine != m_offsetsPerLine) {
        PlacePixels(bytesPerLine);
    }
}

void ShapeStamps::Write(const Target& target, const Placed& placed, QRgb pen, QRgb brush) const
{
    // Nothing is clipped here: the placement must come from a Lookup that returned Stamped for
    // this target. Each pixel belongs to either the brush or the pen, so none is written twice.
    const Stamp& stamp = m_table[placed.slot];
    std::uint8_t* corner = target.bits + placed.y * target.bytesPerLine + placed.x * 4;
    const std::int32_t* offset = m_offsets.data() + stamp.first;
    const std::int32_t* brushEnd = offset + stamp.brushPixels;
    const std::int32_t* penEnd = brushEnd + stamp.penPixels;
    for (; offset != brushEnd; ++offset) {
        *reinterpret_cast<QRgb*>(corner + *offset) = brush;
    }
    for (; offset != penEnd; ++offset) {
        *reinterpret_cast<QRgb*>(corner + *offset) = pen;
    }
}

void ShapeStamps::WriteWithin(const Target& target, const Placed& placed, QRgb pen, QRgb brush,
                              const QRect& clip) const
{
    const Stamp& stamp = m_table[placed.slot];
    std::uint8_t* corner = target.bits + placed.y * target.bytesPerLine + placed.x * 4;
    const std::size_t brushEnd = stamp.first + stamp.brushPixels;
    const std::size_t penEnd = brushEnd + stamp.penPixels;
    // The clip relative to the corner, compared inline: QRect::contains is
    // a call a pixel.
    const int left = clip.left() - placed.x;
    // For a clip of rows 75 to 149 and a corner at row 70, dy must lie between 5 and 79.
    const int right = clip.right() - placed.x;
    const int top = clip.top() - placed.y;
    const int bottom = clip.bottom() - placed.y;
    // The index runs through brush and pen pixels alike, and its position against brushEnd picks
    // the colour.
    for (std::size_t i = stamp.first; i < penEnd; ++i) {
        const int dx = m_pixels[i].dx;
        const int dy = m_pixels[i].dy;
        if (dx >= left && dx <= right && dy >= top && dy <= bottom) {
            *reinterpret_cast<QRgb*>(corner + m_offsets[i]) = i < brushEnd ? brush : pen;
        }
    }
}

QRect ShapeStamps::Extent(const Placed& placed) const
{
    const Stamp& stamp = m_table[placed.slot];
    // Both corners are inclusive. For a stamp without pixels this is the single pixel at its
    // corner.
    return QRect(QPoint(placed.x + stamp.left, placed.y + stamp.top),
                 QPoint(placed.x + stamp.right, placed.y + stamp.bottom));
}

void ShapeStamps::Count(std::uint64_t stamped, std::uint64_t declined)
{
    // Stamps written from plans bypass Draw and its counting, so their number is added afterwards
    // in one step.
    m_stamped += stamped;
    m_declined += declined;
}
