// The selected animat's brain at work: inputs on the left, outputs on the
// right, hidden nodes between them; links green for positive and red for
// negative weights, thicker for heavier ones; nodes lit while they fire.
import type { SelectedAnimat } from './protocol';

export function linkWidth(weight: number): number {
  return 0.5 + (4 * Math.min(Math.abs(weight), 32768)) / 32768;
}

export function drawBrain(canvas: HTMLCanvasElement, animat: SelectedAnimat | null) {
  const dpr = window.devicePixelRatio || 1;
  const w = canvas.clientWidth;
  const h = canvas.clientHeight;
  if (canvas.width !== Math.round(w * dpr) || canvas.height !== Math.round(h * dpr)) {
    canvas.width = Math.round(w * dpr);
    canvas.height = Math.round(h * dpr);
  }
  const ctx = canvas.getContext('2d')!;
  ctx.setTransform(dpr, 0, 0, dpr, 0, 0);
  ctx.clearRect(0, 0, w, h);
  if (!animat) {
    ctx.fillStyle = '#888';
    ctx.font = '12px system-ui, sans-serif';
    ctx.fillText('Click an animat to see its brain.', 8, h / 2);
    return;
  }
  const margin = 14;
  const px = (x: number) => margin + x * (w - 2 * margin);
  const py = (y: number) => margin + y * (h - 2 * margin);
  for (const [source, target, weight, lit] of animat.links) {
    const a = animat.nodes[source];
    const b = animat.nodes[target];
    if (!a || !b) {
      continue;
    }
    ctx.strokeStyle = weight >= 0 ? (lit ? '#1a9a3a' : '#8fd19e') : lit ? '#c62828' : '#ef9a9a';
    ctx.lineWidth = linkWidth(weight);
    ctx.beginPath();
    if (source === target) {
      ctx.arc(px(a[0]), py(a[1]) - 9, 6, 0, 2 * Math.PI);
    } else {
      ctx.moveTo(px(a[0]), py(a[1]));
      ctx.lineTo(px(b[0]), py(b[1]));
    }
    ctx.stroke();
  }
  for (const [x, y, , lit] of animat.nodes) {
    ctx.beginPath();
    ctx.arc(px(x), py(y), 6, 0, 2 * Math.PI);
    ctx.fillStyle = lit ? '#ffd600' : '#fff';
    ctx.fill();
    ctx.strokeStyle = '#333';
    ctx.lineWidth = 1;
    ctx.stroke();
  }
}
