// The canvas makes the drawing calls of the core's drawing surface, listed
// by the worker (src/web/command_surface.h holds the list's form). The
// picture keeps its pixels between frames, as the desktop program's canvas
// does: the core draws incrementally, erasing a glidon by painting its shape
// again in white, so every shape is set here on whole pixels, without the
// soft edges of the canvas's own paths, and a white shape covers exactly
// what the same shape in colour set.

const enum Op {
  Pixel = 1,
  FillRect = 2,
  Pen = 3,
  Brush = 4,
  Polyline = 5,
  Polygon = 6,
  Ellipse = 7,
  Arc = 8,
  Line = 9,
}

// A program colour (red in the lowest byte) as an opaque pixel of ImageData
// on a little-endian machine: 0xAABBGGRR.
const pixel = (c: number) => (0xff000000 | (c & 0xffffff)) >>> 0;

export class Replay {
  private width = 0;
  private height = 0;
  private image: ImageData | null = null;
  private data = new Uint32Array(0);
  private pen = pixel(0);
  private dotted = false;
  private brush = pixel(0xffffff);
  // The dotted pen's place in its pattern: one pixel on, two off.
  private dot = 0;
  private minX = 0;
  private minY = 0;
  private maxX = -1;
  private maxY = -1;

  constructor(private readonly ctx: CanvasRenderingContext2D) {}

  // A new white picture of the canvas's size; the pen and brush start again.
  reset(width: number, height: number) {
    this.width = width;
    this.height = height;
    this.image = this.ctx.createImageData(Math.max(width, 1), Math.max(height, 1));
    this.data = new Uint32Array(this.image.data.buffer);
    this.data.fill(pixel(0xffffff));
    this.pen = pixel(0);
    this.dotted = false;
    this.brush = pixel(0xffffff);
    this.minX = 0;
    this.minY = 0;
    this.maxX = width - 1;
    this.maxY = height - 1;
    this.show();
  }

  // Copies what changed to the canvas.
  show() {
    if (!this.image || this.maxX < this.minX || this.maxY < this.minY) {
      return;
    }
    this.ctx.putImageData(this.image, 0, 0, this.minX, this.minY, this.maxX - this.minX + 1, this.maxY - this.minY + 1);
    this.minX = this.width;
    this.minY = this.height;
    this.maxX = -1;
    this.maxY = -1;
  }

  private touch(x0: number, y0: number, x1: number, y1: number) {
    if (x0 < this.minX) this.minX = Math.max(x0, 0);
    if (y0 < this.minY) this.minY = Math.max(y0, 0);
    if (x1 > this.maxX) this.maxX = Math.min(x1, this.width - 1);
    if (y1 > this.maxY) this.maxY = Math.min(y1, this.height - 1);
  }

  private plot(x: number, y: number, c: number) {
    if (x < 0 || y < 0 || x >= this.width || y >= this.height) {
      return;
    }
    this.data[y * this.width + x] = c;
    this.touch(x, y, x, y);
  }

  private penPlot(x: number, y: number) {
    if (this.dotted) {
      const on = this.dot % 3 === 0;
      this.dot++;
      if (!on) {
        return;
      }
    }
    this.plot(x, y, this.pen);
  }

  private span(y: number, x0: number, x1: number, c: number) {
    if (y < 0 || y >= this.height) {
      return;
    }
    const a = Math.max(x0, 0);
    const b = Math.min(x1, this.width - 1);
    if (a > b) {
      return;
    }
    this.data.fill(c, y * this.width + a, y * this.width + b + 1);
    this.touch(a, y, b, y);
  }

  // A line with the pen, both ends included.
  private line(x0: number, y0: number, x1: number, y1: number) {
    const dx = Math.abs(x1 - x0);
    const dy = -Math.abs(y1 - y0);
    const sx = x0 < x1 ? 1 : -1;
    const sy = y0 < y1 ? 1 : -1;
    let err = dx + dy;
    // Lines far off the canvas are clipped to a bounded number of steps.
    let steps = 0;
    for (;;) {
      this.penPlot(x0, y0);
      if ((x0 === x1 && y0 === y1) || ++steps > 200000) {
        return;
      }
      const e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }

  // Pixels whose centres lie inside the polygon (even-odd rule).
  private fillPolygon(xs: number[], ys: number[]) {
    const n = xs.length;
    let top = Infinity;
    let bottom = -Infinity;
    for (const y of ys) {
      top = Math.min(top, y);
      bottom = Math.max(bottom, y);
    }
    top = Math.max(top, 0);
    bottom = Math.min(bottom, this.height - 1);
    const cuts: number[] = [];
    for (let y = top; y <= bottom; y++) {
      cuts.length = 0;
      for (let i = 0, j = n - 1; i < n; j = i++) {
        const ya = ys[j];
        const yb = ys[i];
        if (ya === yb || y < Math.min(ya, yb) || y >= Math.max(ya, yb)) {
          continue;
        }
        cuts.push(xs[j] + ((y - ya) * (xs[i] - xs[j])) / (yb - ya));
      }
      cuts.sort((a, b) => a - b);
      for (let k = 0; k + 1 < cuts.length; k += 2) {
        this.span(y, Math.ceil(cuts[k]), Math.ceil(cuts[k + 1]) - 1, this.brush);
      }
    }
  }

  private ellipseGeometry(l: number, t: number, r: number, b: number) {
    const rx = Math.max((r - l - 1) / 2, 0);
    const ry = Math.max((b - t - 1) / 2, 0);
    return { cx: l + rx, cy: t + ry, rx, ry };
  }

  private fillEllipse(l: number, t: number, r: number, b: number) {
    const { cx, cy, rx, ry } = this.ellipseGeometry(l, t, r, b);
    for (let y = Math.max(t, 0); y <= Math.min(b - 1, this.height - 1); y++) {
      const dy = ry > 0 ? (y - cy) / ry : 0;
      if (Math.abs(dy) > 1) {
        continue;
      }
      const half = rx * Math.sqrt(1 - dy * dy);
      this.span(y, Math.ceil(cx - half - 1e-9), Math.floor(cx + half + 1e-9), this.brush);
    }
  }

  // The outline from angle from, anticlockwise on the screen (the angle
  // falling, y being down), through span radians.
  private outline(l: number, t: number, r: number, b: number, from: number, span: number) {
    const { cx, cy, rx, ry } = this.ellipseGeometry(l, t, r, b);
    const steps = Math.min(100000, Math.max(8, Math.ceil(span * Math.max(rx, ry) * 2)));
    let lastX = NaN;
    let lastY = NaN;
    for (let k = 0; k <= steps; k++) {
      const a = from - (span * k) / steps;
      const x = Math.round(cx + rx * Math.cos(a));
      const y = Math.round(cy + ry * Math.sin(a));
      if (x !== lastX || y !== lastY) {
        this.penPlot(x, y);
        lastX = x;
        lastY = y;
      }
    }
  }

  run(list: Int32Array) {
    let i = 0;
    const n = list.length;
    while (i < n) {
      const op = list[i++];
      switch (op) {
        case Op.Pixel:
          this.plot(list[i], list[i + 1], pixel(list[i + 2]));
          i += 3;
          break;
        case Op.FillRect: {
          const c = pixel(list[i + 4]);
          for (let y = list[i + 1]; y < list[i + 3]; y++) {
            this.span(y, list[i], list[i + 2] - 1, c);
          }
          i += 5;
          break;
        }
        case Op.Pen:
          this.dotted = list[i] !== 0;
          this.pen = pixel(list[i + 1]);
          i += 2;
          break;
        case Op.Brush:
          this.brush = pixel(list[i]);
          i += 1;
          break;
        case Op.Polyline:
        case Op.Polygon: {
          const count = list[i++];
          const xs: number[] = [];
          const ys: number[] = [];
          for (let k = 0; k < count; k++) {
            xs.push(list[i + 2 * k]);
            ys.push(list[i + 2 * k + 1]);
          }
          i += 2 * count;
          this.dot = 0;
          if (op === Op.Polygon) {
            this.fillPolygon(xs, ys);
            xs.push(xs[0]);
            ys.push(ys[0]);
          }
          for (let k = 0; k + 1 < xs.length; k++) {
            this.line(xs[k], ys[k], xs[k + 1], ys[k + 1]);
          }
          break;
        }
        case Op.Ellipse:
          this.fillEllipse(list[i], list[i + 1], list[i + 2], list[i + 3]);
          this.dot = 0;
          this.outline(list[i], list[i + 1], list[i + 2], list[i + 3], 0, 2 * Math.PI);
          i += 4;
          break;
        case Op.Arc: {
          const [l, t, r, b, sx, sy, ex, ey] = list.subarray(i, i + 8);
          i += 8;
          this.dot = 0;
          if (sx === ex && sy === ey) {
            this.outline(l, t, r, b, 0, 2 * Math.PI);
            break;
          }
          const { cx, cy } = this.ellipseGeometry(l, t, r, b);
          const from = Math.atan2(sy - cy, sx - cx);
          const to = Math.atan2(ey - cy, ex - cx);
          let span = from - to;
          while (span <= 0) {
            span += 2 * Math.PI;
          }
          this.outline(l, t, r, b, from, span);
          break;
        }
        case Op.Line:
          this.dot = 0;
          this.line(list[i], list[i + 1], list[i + 2], list[i + 3]);
          i += 4;
          break;
        default:
          // A list this page does not know: stop rather than misread it.
          return;
      }
    }
  }
}
