// The statistics charts: one sample every 100 cycles (folded into wider
// buckets as the run grows, as the desktop program's charts are), the very
// figures of `quorvel-sim --csv`, plus the births, deaths and rams of each
// interval.
import type { Samples } from './protocol';

interface Series {
  column: number; // in a bucket: 1 members ... 9 rams
  name: string;
  colour: string;
}

interface Chart {
  title: string;
  series: Series[];
}

export const charts: Chart[] = [
  { title: 'Members', series: [{ column: 1, name: 'members', colour: '#555' }, { column: 2, name: 'living', colour: '#2a7' }] },
  { title: 'Energy', series: [{ column: 3, name: 'mean energy', colour: '#c80' }] },
  { title: 'Generation', series: [{ column: 4, name: 'mean', colour: '#36c' }, { column: 5, name: 'largest', colour: '#a3c' }] },
  { title: 'Homogenesis', series: [{ column: 6, name: 'homogenesis', colour: '#c33' }] },
  {
    title: 'Births and deaths',
    series: [
      { column: 7, name: 'births', colour: '#2a7' },
      { column: 8, name: 'deaths', colour: '#c33' },
      { column: 9, name: 'rams', colour: '#888' },
    ],
  },
];

function format(v: number): string {
  if (Math.abs(v) >= 1000 || v === Math.round(v)) {
    return String(Math.round(v));
  }
  return v.toPrecision(3);
}

export function drawChart(canvas: HTMLCanvasElement, chart: Chart, samples: Samples) {
  const dpr = window.devicePixelRatio || 1;
  const cssWidth = canvas.clientWidth;
  const cssHeight = canvas.clientHeight;
  if (canvas.width !== Math.round(cssWidth * dpr) || canvas.height !== Math.round(cssHeight * dpr)) {
    canvas.width = Math.round(cssWidth * dpr);
    canvas.height = Math.round(cssHeight * dpr);
  }
  const ctx = canvas.getContext('2d')!;
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  ctx.clearRect(0, 0, cssWidth, cssHeight);
  ctx.font = '11px system-ui, sans-serif';
  ctx.fillStyle = '#222';
  ctx.fillText(chart.title, 4, 12);
  const rows = samples.buckets;
  const left = 34;
  const top = 18;
  const right = cssWidth - 6;
  const bottom = cssHeight - 14;
  ctx.strokeStyle = '#bbb';
  ctx.lineWidth = 1;
  ctx.strokeRect(left + 0.5, top + 0.5, right - left, bottom - top);
  if (rows.length === 0) {
    ctx.fillStyle = '#888';
    ctx.fillText('no samples yet', left + 6, (top + bottom) / 2);
    return;
  }
  let low = Infinity;
  let high = -Infinity;
  for (const row of rows) {
    for (const s of chart.series) {
      const v = row[s.column];
      if (v !== null && Number.isFinite(v)) {
        low = Math.min(low, v);
        high = Math.max(high, v);
      }
    }
  }
  if (!Number.isFinite(low)) {
    return;
  }
  // Figures that are never negative keep their axis at or above zero.
  if (low >= 0) {
    low = 0;
  }
  if (high === low) {
    high = low + 1;
  }
  const first = rows[0][0] as number;
  const last = rows[rows.length - 1][0] as number;
  const span = Math.max(last - first, 1);
  const x = (cycle: number) => left + ((cycle - first) / span) * (right - left);
  const y = (v: number) => bottom - ((v - low) / (high - low)) * (bottom - top);
  ctx.fillStyle = '#666';
  ctx.fillText(format(high), 2, top + 9);
  ctx.fillText(format(low), 2, bottom);
  ctx.fillText(String(first), left, cssHeight - 2);
  const lastText = String(last);
  ctx.fillText(lastText, right - ctx.measureText(lastText).width, cssHeight - 2);
  let legend = left + 4;
  for (const s of chart.series) {
    ctx.strokeStyle = s.colour;
    ctx.lineWidth = 1.5;
    ctx.beginPath();
    let drawing = false;
    for (const row of rows) {
      const v = row[s.column];
      if (v === null || !Number.isFinite(v)) {
        drawing = false;
        continue;
      }
      const px = rows.length === 1 ? (left + right) / 2 : x(row[0] as number);
      if (drawing) {
        ctx.lineTo(px, y(v));
      } else {
        ctx.moveTo(px, y(v));
        drawing = true;
      }
    }
    ctx.stroke();
    if (chart.series.length > 1) {
      ctx.fillStyle = s.colour;
      ctx.fillText(s.name, legend, top + 11);
      legend += ctx.measureText(s.name).width + 10;
    }
  }
}
