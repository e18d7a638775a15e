#pragma once
#include <cstdint>
#include <functional>

#include <QImage>
#include <QWidget>

#include "canvas/drawing_cache.h"
#include "view/world_picture.h"
#include "world/quorvel_doc.h"

class DialogHost;
class DrawSurface;
class QPainter;

// The world's window. The picture lives on a persistent canvas the size of
// the view: the world draws into it incrementally and the paint event only
// copies it to the screen. A full draw on a cleared canvas (OnDraw) runs when
// the view is first shown, when it is resized and after modal dialogs. The
// mouse steers the human glidon; a double-click edits the nearest glidon.
class CQuorvelView : public QWidget {
    Q_OBJECT
public:
    // host runs the edit dialogs of a double-click.
    CQuorvelView(CQuorvelDoc& doc, DialogHost& host, QWidget* parent = nullptr);
    ~CQuorvelView() override;

    CQuorvelDoc& GetDocument() const { return m_doc; }
    // What the view remembers of how it last drew each glidon.
    WorldPicture& Picture() { return m_picture; }
    const WorldPicture& Picture() const { return m_picture; }
    const QImage& Canvas() const { return m_canvas; }

    // Fits the mapping to the view's window and draws the whole world on a
    // cleared surface.
    void OnDraw(DrawSurface& surface);
    // OnDraw on the canvas, shown at the next paint.
    void RedrawCanvas();
    // Draws one printed or preview page: the world with the view's mapping on
    // a page filled white, the whole view placed by PlaceOnPage. pageWidth and
    // pageHeight are the page's extent in the painter's coordinates.
    void DrawPage(QPainter& painter, int pageWidth, int pageHeight);
    // Where a picture of the view's size goes on a page: at its own scale
    // where it fits, otherwise scaled down to fit, keeping its aspect; centred.
    static QRectF PlaceOnPage(QSizeF picture, QSizeF page);

    // One idle-time step of the world through the canvas; 0 when paused.
    std::int16_t IdleStep();

    // Step: one cycle of a paused world, drawn as the idle-time step would
    // draw it; the world stays paused. False if it was not paused.
    bool StepOnce();

    // Draw Nothing: the world runs at full speed through a surface that shows
    // nothing, several cycles to an idle pass, and the canvas is drawn whole
    // only as a heartbeat (every heartbeatMs, 0 for never) and when it is
    // switched off again.
    void SetDrawNothing(bool on);
    bool DrawNothing() const { return m_drawNothing; }
    void SetHeartbeatInterval(int ms) { m_heartbeatMs = ms; }
    // Puts the world point at the centre of the view and draws the whole
    // world there; the next full draw fits the mapping to the window again.
    void CentreOn(double x, double y);

    // A drawing surface on the canvas for one call.
    void WithClientSurface(const std::function<void(DrawSurface&)>& draw);
    // Draws what a command of the world asked for.
    void DrawCommand(RedrawNeed need);

    QSize sizeHint() const override { return QSize(800, 600); }

    // Panning: while zoomed in beyond the reset level, dragging with the
    // middle button shows another part of the world. The world point at the
    // window's centre is kept in world units, so zooming keeps it there; at
    // the reset level or below the world is centred as always.
    bool IsPanned() const { return m_panX != 0.0 || m_panY != 0.0; }
    double PanX() const { return m_panX; }
    double PanY() const { return m_panY; }
    // After a zoom command: a panned view is drawn again around its point.
    void FollowZoom();

    // The member marked by a ring that follows it (-1 for none). The ring,
    // like the mark that tells the human glidon apart, is painted over the
    // canvas on the screen only: pictures, pages and frames stay the world's.
    void SetMarkedMember(int index);
    int MarkedMember() const { return m_marked; }
    // Where the ring of the marked member stands in the view, and its
    // radius; false when none is marked or it is outside the view.
    bool MarkRing(QPointF& centre, double& radius) const;

    // Zoom to Fit: the zoom level and pan point at which every member (and
    // the human glidon) stands inside the view, drawn there. False for an
    // empty world or one whose positions are not finite.
    bool ZoomToFit();
    // Zoom to Selection: the member at the centre, close enough to see its
    // neighbours, drawn there.
    bool ZoomTo(double x, double y, std::int16_t zoom);
    // Puts a world point at the window's centre from the next full draw on
    // (at any zoom level), within the reach of the 16-bit coordinates.
    void PanTo(double x, double y);
    // The world rectangle the view shows (x from left to right, y from
    // bottom to top).
    void VisibleWorld(double& left, double& bottom, double& right, double& top) const;

signals:
    // After every cycle of the idle-time step that drew on the canvas, and
    // after each heartbeat of Draw Nothing.
    void CycleDrawn();
    // A press of the left button (before anything else is done with it), and
    // the double-click that picks the glidon to edit (before the dialog opens).
    void LeftPressed(QPoint point);
    void Picking(QPoint point);
    // One notch of the mouse wheel: the zoom commands, with their steps and
    // limits.
    void ZoomInRequested();
    void ZoomOutRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QSize CanvasPixels() const;
    bool CanvasFits() const;
    void EnsureCanvas();
    void PrepareClientSurface();
    void SurfaceClosed();
    void ChangeThrust(int by);
    bool AdvanceOnCanvas();
    void OnLButtonDblClk(QPoint point);
    bool MayPan() const;
    void ApplyPan();
    void PanBy(QPoint drag);

    CQuorvelDoc& m_doc;
    WorldPicture m_picture;
    DialogHost& m_host;
    QImage m_canvas;
    // The pixels of the small shapes drawn on the canvas, kept from one draw
    // to the next.
    DrawingCache m_drawing;
    // Surfaces open on the canvas (a modal edit dialog keeps one open); the
    // canvas is not replaced under them, a resize then redraws afterwards.
    int m_openSurfaces = 0;
    bool m_redrawPending = false;
    bool m_drawNothing = false;
    int m_heartbeatMs = 1000;
    qint64 m_lastHeartbeat = 0;
    // The world point shown at the window's centre while panned.
    double m_panX = 0.0;
    double m_panY = 0.0;
    bool m_panning = false;
    QPoint m_panFrom;
    double m_panXFrom = 0.0;
    double m_panYFrom = 0.0;
    // Wheel turns below one notch, kept for the next turn.
    int m_wheelRest = 0;
    int m_marked = -1;
    // A pan set by Zoom to Fit or Zoom to Selection, kept at any zoom level
    // until the user zooms, pans or resets.
    bool m_placed = false;

    void PaintMarks(QPainter& painter) const;
};
