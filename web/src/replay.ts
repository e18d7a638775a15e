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
  private cuts = new Float64Array(64);
  private xs = new Int32Array(64);
  private ys = new Int32Array(64);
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
    if (x >= 0 && y >= 0 && x < this.width && y < this.height) {
      this.data[y * this.width + x] = c;
    }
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
    const row = y * this.width;
    for (let x = a; x <= b; x++) {
      this.data[row + x] = c;
    }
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
  private fillPolygon(xs: Int32Array, ys: Int32Array, n: number) {
    let top = Infinity;
    let bottom = -Infinity;
    for (let k = 0; k < n; k++) {
      top = Math.min(top, ys[k]);
      bottom = Math.max(bottom, ys[k]);
    }
    top = Math.max(top, 0);
    bottom = Math.min(bottom, this.height - 1);
    const cuts = this.cuts;
    for (let y = top; y <= bottom; y++) {
      let count = 0;
      for (let i = 0, j = n - 1; i < n; j = i++) {
        const ya = ys[j];
        const yb = ys[i];
        if (ya === yb || y < Math.min(ya, yb) || y >= Math.max(ya, yb)) {
          continue;
        }
        if (count < cuts.length) {
          cuts[count++] = xs[j] + ((y - ya) * (xs[i] - xs[j])) / (yb - ya);
        }
      }
      // Few cuts: sorted by insertion.
      for (let a = 1; a < count; a++) {
        const v = cuts[a];
        let b = a - 1;
        while (b >= 0 && cuts[b] > v) {
          cuts[b + 1] = cuts[b];
          b--;
        }
        cuts[b + 1] = v;
      }
      for (let k = 0; k + 1 < count; k += 2) {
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
          this.touch(list[i], list[i + 1], list[i], list[i + 1]);
          this.plot(list[i], list[i + 1], pixel(list[i + 2]));
          i += 3;
          break;
        case Op.FillRect: {
          const c = pixel(list[i + 4]);
          this.touch(list[i], list[i + 1], list[i + 2] - 1, list[i + 3] - 1);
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
          if (count + 1 > this.xs.length) {
            this.xs = new Int32Array(2 * count + 2);
            this.ys = new Int32Array(2 * count + 2);
          }
          const xs = this.xs;
          const ys = this.ys;
          for (let k = 0; k < count; k++) {
            xs[k] = list[i + 2 * k];
            ys[k] = list[i + 2 * k + 1];
            this.touch(xs[k], ys[k], xs[k], ys[k]);
          }
          i += 2 * count;
          this.dot = 0;
          let ends = count;
          if (op === Op.Polygon) {
            this.fillPolygon(xs, ys, count);
            xs[count] = xs[0];
            ys[count] = ys[0];
            ends = count + 1;
          }
          for (let k = 0; k + 1 < ends; k++) {
            this.line(xs[k], ys[k], xs[k + 1], ys[k + 1]);
          }
          break;
        }
        case Op.Ellipse:
          this.touch(list[i], list[i + 1], list[i + 2] - 1, list[i + 3] - 1);
          this.fillEllipse(list[i], list[i + 1], list[i + 2], list[i + 3]);
          this.dot = 0;
          this.outline(list[i], list[i + 1], list[i + 2], list[i + 3], 0, 2 * Math.PI);
          i += 4;
          break;
        case Op.Arc: {
          const l = list[i], t = list[i + 1], r = list[i + 2], b = list[i + 3];
          const sx = list[i + 4], sy = list[i + 5], ex = list[i + 6], ey = list[i + 7];
          i += 8;
          this.touch(l, t, r - 1, b - 1);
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
          this.touch(Math.min(list[i], list[i + 2]), Math.min(list[i + 1], list[i + 3]),
                     Math.max(list[i], list[i + 2]), Math.max(list[i + 1], list[i + 3]));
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
