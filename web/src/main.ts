// The page: the view, the commands, the Welcome form, files, charts and the
// selected animat. The world itself lives in a worker (worker.ts).
import { drawBrain } from './brain';
import { charts, drawChart } from './charts';
import { Dialog, WelcomeForm, parseSeed, kMostSeed, kSeedField } from './form';
import type { FromWorker, Samples, Status, ToWorker } from './protocol';
import { Commands, Style } from './protocol';
import { Replay } from './replay';

const $ = <T extends HTMLElement = HTMLElement>(id: string) => document.getElementById(id) as T;

const worker = new Worker('worker.js');
const send = (message: ToWorker, transfer: Transferable[] = []) => worker.postMessage(message, transfer);

const canvas = $<HTMLCanvasElement>('view');
// The picture is drawn in the worker where the canvas can be handed to it,
// so that nothing of the drawing runs on the page's thread; elsewhere the
// worker's list of drawing calls is set here.
const handedOver = typeof canvas.transferControlToOffscreen === 'function';
let replay: Replay | null = null;
if (handedOver) {
  const offscreen = canvas.transferControlToOffscreen();
  send({ type: 'canvas', canvas: offscreen }, [offscreen]);
} else {
  replay = new Replay(canvas.getContext('2d', { alpha: false })!);
}
// The size of the canvas's pixels, which the worker sets where it has it.
let canvasWidth = 0;
let canvasHeight = 0;
let viewSerial = 0;
let form: WelcomeForm | null = null;
let status: Status | null = null;
let samples: Samples = { count: 0, width: 100, buckets: [] };
let fileName = 'quorvel.sim';
let ackDue = false;
// The settings and seed the world now running was made with (for Link).
let worldParams: URLSearchParams | null = null;
let pendingParams: URLSearchParams | null = null;
const pongs = new Map<number, (ms: number) => void>();
let pingId = 0;

// ---- The view ----

function fitCanvas() {
  const box = $('view-box');
  const dpr = window.devicePixelRatio || 1;
  const width = Math.max(1, Math.round(box.clientWidth * dpr));
  const height = Math.max(1, Math.round(box.clientHeight * dpr));
  if (canvasWidth === width && canvasHeight === height && viewSerial > 0) {
    return;
  }
  canvasWidth = width;
  canvasHeight = height;
  if (replay) {
    canvas.width = width;
    canvas.height = height;
    replay.reset(width, height);
  }
  viewSerial++;
  send({ type: 'view', width, height, serial: viewSerial });
}

let resizeTimer = 0;
new ResizeObserver(() => {
  window.clearTimeout(resizeTimer);
  resizeTimer = window.setTimeout(fitCanvas, 30);
}).observe($('view-box'));

// A move to a screen of another pixel ratio refits the canvas.
function watchPixelRatio() {
  const query = matchMedia(`(resolution: ${window.devicePixelRatio || 1}dppx)`);
  query.addEventListener('change', () => {
    fitCanvas();
    watchPixelRatio();
  }, { once: true });
}
watchPixelRatio();

function devicePoint(event: MouseEvent): [number, number] {
  const rect = canvas.getBoundingClientRect();
  const sx = canvasWidth / Math.max(rect.width, 1);
  const sy = canvasHeight / Math.max(rect.height, 1);
  return [Math.floor((event.clientX - rect.left) * sx), Math.floor((event.clientY - rect.top) * sy)];
}

let drag: { x: number; y: number; moved: boolean; id: number } | null = null;
canvas.addEventListener('pointerdown', (event) => {
  if (event.button !== 0 && event.button !== 1) {
    return;
  }
  canvas.focus();
  const [x, y] = devicePoint(event);
  drag = { x, y, moved: false, id: event.pointerId };
  canvas.setPointerCapture(event.pointerId);
});
canvas.addEventListener('pointermove', (event) => {
  if (!drag || drag.id !== event.pointerId) {
    return;
  }
  const [x, y] = devicePoint(event);
  if (!drag.moved && Math.abs(x - drag.x) + Math.abs(y - drag.y) > 4) {
    drag.moved = true;
    send({ type: 'pan-begin' });
  }
  if (drag.moved) {
    send({ type: 'pan', dx: x - drag.x, dy: y - drag.y });
  }
});
canvas.addEventListener('pointerup', (event) => {
  if (!drag || drag.id !== event.pointerId) {
    return;
  }
  if (!drag.moved) {
    send({ type: 'pick', x: drag.x, y: drag.y });
  }
  drag = null;
});
canvas.addEventListener('pointercancel', () => (drag = null));

let wheel = 0;
canvas.addEventListener('wheel', (event) => {
  event.preventDefault();
  wheel += event.deltaMode === 0 ? event.deltaY : event.deltaY * 40;
  while (Math.abs(wheel) >= 50) {
    command(wheel < 0 ? Commands.zoomIn : Commands.zoomOut);
    wheel -= Math.sign(wheel) * 50;
  }
}, { passive: false });

// ---- Commands ----

function command(id: number) {
  send({ type: 'command', id });
}

function runOrPause() {
  command(status && !status.paused ? Commands.pause : Commands.play);
}

function step() {
  const n = Math.max(1, Math.min(1000000, Math.floor(Number($<HTMLInputElement>('step-count').value) || 1)));
  send({ type: 'step', cycles: n });
}

function save() {
  send({ type: 'save' });
}

function open() {
  $<HTMLInputElement>('file').click();
}

// A world file holds at most a few megabytes; bytes after the last record
// are ignored, so no more than this is ever read of a file.
const kMostFileBytes = 16 * 1024 * 1024;

$<HTMLInputElement>('file').addEventListener('change', async () => {
  const input = $<HTMLInputElement>('file');
  const file = input.files?.[0];
  input.value = '';
  if (!file) {
    return;
  }
  let bytes: ArrayBuffer;
  try {
    bytes = await file.slice(0, kMostFileBytes).arrayBuffer();
  } catch (error) {
    showMessage(String(error instanceof Error ? error.message : error));
    return;
  }
  fileName = file.name;
  worldParams = null;
  send({ type: 'load', bytes, seed: currentSeed() }, [bytes]);
});

function currentSeed(): number {
  return parseSeed($<HTMLInputElement>('seed').value) ?? 1;
}

function download(name: string, data: BlobPart, type: string) {
  const url = URL.createObjectURL(new Blob([data], { type }));
  const a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function note(text: string) {
  $('note').textContent = text;
}

async function copyLink() {
  const params = worldParams ?? (form ? form.toParams(String(currentSeed())) : null);
  if (!params) {
    return;
  }
  const url = `${location.origin}${location.pathname}#${params.toString()}`;
  history.replaceState(null, '', url);
  try {
    await navigator.clipboard.writeText(url);
    note('Link copied.');
  } catch {
    note('Link in the address bar.');
  }
}

function showMessage(text: string, then?: () => void) {
  const box = $<HTMLDialogElement>('message-box');
  $('message-text').textContent = text;
  box.addEventListener('close', () => then?.(), { once: true });
  box.showModal();
  $('message-ok').focus();
}

// ---- The Welcome form ----

function showWelcome() {
  const dialog = $<HTMLDialogElement>('welcome');
  $('welcome-message').textContent = '';
  if (!dialog.open) {
    dialog.showModal();
  }
  form?.input(Dialog.Welcome, 142)?.focus();
  form?.input(Dialog.Welcome, 142)?.select();
}

function refuse(message: string, input: HTMLInputElement | undefined) {
  $('welcome-message').textContent = message;
  showMessage(message, () =>
    // After the message box has given the focus back where it was.
    setTimeout(() => {
      input?.focus();
      input?.select();
    }, 0),
  );
}

$('welcome-form').addEventListener('submit', (event) => {
  event.preventDefault();
  if (!form) {
    return;
  }
  const seedInput = $<HTMLInputElement>('seed');
  const seed = parseSeed(seedInput.value);
  if (seed === null) {
    refuse(`Please enter an integer between 0 and ${kMostSeed}.`, seedInput);
    return;
  }
  pendingParams = form.toParams(String(seed));
  send({ type: 'new', entries: [...form.entries(), [Dialog.Welcome, kSeedField, String(seed), false]], seed });
});
$('welcome-cancel').addEventListener('click', () => $<HTMLDialogElement>('welcome').close());
$('randomize').addEventListener('click', () => {
  // As Randomize does: the low 16 bits of the time in seconds.
  $<HTMLInputElement>('seed').value = String(Math.floor(Date.now() / 1000) & 0xffff);
});

// ---- Keys ----

const keys: [string, string, () => void][] = [
  ['Ctrl+N', 'New world (the Welcome form)', showWelcome],
  ['Ctrl+O', 'Open a .sim file', open],
  ['Ctrl+S', 'Save the world as a .sim download', save],
  ['P, Space', 'Run or pause', runOrPause],
  ['.', 'Step the cycles given', step],
  ['+', 'Faster: redraw less often', () => command(Commands.faster)],
  ['-', 'Slower: redraw more often', () => command(Commands.slower)],
  ['0', 'Slowest: redraw every cycle', () => command(Commands.slowest)],
  ['Page Up', 'Zoom in', () => command(Commands.zoomIn)],
  ['Page Down', 'Zoom out', () => command(Commands.zoomOut)],
  ['Home', 'Reset the scale', () => command(Commands.zoomReset)],
  ['Arrows', 'Move the picture', () => {}],
  ['A', 'Arrow', () => command(Commands.styleArrow)],
  ['C', 'Circle', () => command(Commands.styleCircle)],
  ['S', 'Solid', () => command(Commands.styleSolid)],
  ['E', 'Colour by energy', () => command(Commands.colourEnergy)],
  ['G', 'Colour by age', () => command(Commands.colourAge)],
  ['T', 'Trails', () => command(Commands.trails)],
  ['V', 'Vision', () => command(Commands.vision)],
  ['[ ]', 'Select the previous or next animat', () => {}],
  ['Escape', 'Select no animat', () => {}],
  ['L', 'Copy a link to this new world', () => void copyLink()],
  ['X', 'Save the statistics as CSV', () => send({ type: 'csv' })],
  ['?', 'These keys', showKeys],
];

function showKeys() {
  const table = $('keys-table');
  if (!table.childElementCount) {
    for (const [key, what] of keys) {
      const row = document.createElement('tr');
      const a = document.createElement('td');
      a.textContent = key;
      const b = document.createElement('td');
      b.textContent = what;
      row.append(a, b);
      table.append(row);
    }
  }
  $<HTMLDialogElement>('keys').showModal();
}

function selectBy(delta: number) {
  if (!status || status.members === 0) {
    return;
  }
  const from = status.selected ? status.selected.index : delta > 0 ? -1 : status.members;
  send({ type: 'select', index: (from + delta + status.members) % status.members });
}

function panBy(dx: number, dy: number) {
  send({ type: 'pan-begin' });
  send({ type: 'pan', dx: Math.round(dx * canvasWidth), dy: Math.round(dy * canvasHeight) });
}

document.addEventListener('keydown', (event) => {
  if (document.querySelector('dialog[open]')) {
    return;
  }
  const target = event.target as HTMLElement;
  const typing = target instanceof HTMLInputElement && target.type !== 'checkbox';
  const k = event.key;
  if (event.ctrlKey || event.metaKey) {
    const action = { n: showWelcome, o: open, s: save }[k.toLowerCase()];
    if (action && !event.altKey) {
      event.preventDefault();
      action();
    }
    return;
  }
  if (typing || event.altKey) {
    return;
  }
  const byKey: Record<string, () => void> = {
    p: runOrPause, P: runOrPause, ' ': runOrPause, '.': step,
    '+': () => command(Commands.faster), '=': () => command(Commands.faster),
    '-': () => command(Commands.slower), '0': () => command(Commands.slowest),
    PageUp: () => command(Commands.zoomIn), PageDown: () => command(Commands.zoomOut), Home: () => command(Commands.zoomReset),
    a: () => command(Commands.styleArrow), c: () => command(Commands.styleCircle), s: () => command(Commands.styleSolid),
    e: () => command(Commands.colourEnergy), g: () => command(Commands.colourAge), t: () => command(Commands.trails),
    v: () => command(Commands.vision), l: () => void copyLink(), x: () => send({ type: 'csv' }), '?': showKeys,
    '[': () => selectBy(-1), ']': () => selectBy(1), Escape: () => send({ type: 'select', index: -1 }),
    ArrowLeft: () => panBy(0.1, 0), ArrowRight: () => panBy(-0.1, 0), ArrowUp: () => panBy(0, 0.1), ArrowDown: () => panBy(0, -0.1),
  };
  const action = byKey[k];
  if (action) {
    // A button with the focus keeps Space for itself.
    if (k === ' ' && target instanceof HTMLButtonElement) {
      return;
    }
    event.preventDefault();
    action();
  }
});

const buttons: [string, () => void][] = [
  ['cmd-new', showWelcome], ['cmd-open', open], ['cmd-save', save], ['cmd-run', runOrPause], ['cmd-step', step],
  ['cmd-faster', () => command(Commands.faster)], ['cmd-slower', () => command(Commands.slower)],
  ['cmd-slowest', () => command(Commands.slowest)], ['cmd-zoom-in', () => command(Commands.zoomIn)],
  ['cmd-zoom-out', () => command(Commands.zoomOut)], ['cmd-zoom-reset', () => command(Commands.zoomReset)],
  ['cmd-arrow', () => command(Commands.styleArrow)], ['cmd-circle', () => command(Commands.styleCircle)],
  ['cmd-solid', () => command(Commands.styleSolid)], ['cmd-energy', () => command(Commands.colourEnergy)],
  ['cmd-age', () => command(Commands.colourAge)], ['cmd-trails', () => command(Commands.trails)],
  ['cmd-vision', () => command(Commands.vision)], ['cmd-link', () => void copyLink()],
  ['cmd-csv', () => send({ type: 'csv' })], ['cmd-keys', showKeys],
];
for (const [id, action] of buttons) {
  $(id).addEventListener('click', action);
}

// ---- What the worker says ----

function fixed(v: number | null | undefined, digits = 6) {
  return v === null || v === undefined ? '–' : Number(v.toPrecision(digits)).toString();
}

function showStatus(s: Status) {
  status = s;
  $('cycle').textContent = String(s.cycle);
  $('members').textContent = String(s.members);
  const run = $('cmd-run');
  run.textContent = s.paused ? 'Run' : 'Pause';
  run.setAttribute('aria-pressed', String(!s.paused));
  $('redraw-every').textContent = `every ${s.redrawEvery}`;
  const pressed: [string, boolean][] = [
    ['cmd-arrow', (s.style & Style.arrow) !== 0], ['cmd-circle', (s.style & Style.circle) !== 0],
    ['cmd-solid', (s.style & Style.solid) !== 0], ['cmd-energy', (s.style & Style.energy) !== 0],
    ['cmd-age', (s.style & Style.age) !== 0], ['cmd-trails', (s.style & Style.trails) !== 0],
    ['cmd-vision', s.vision],
  ];
  for (const [id, on] of pressed) {
    $(id).setAttribute('aria-pressed', String(on));
  }
  const a = s.selected;
  $('a-id').textContent = a ? String(a.id) : '–';
  $('a-energy').textContent = a ? fixed(a.energy) : '–';
  $('a-age').textContent = a ? String(a.age) : '–';
  $('a-generation').textContent = a ? fixed(a.generation) : '–';
  $('a-mutation').textContent = a ? fixed(a.mutation) : '–';
  drawBrain($<HTMLCanvasElement>('brain'), a);
}

function showSamples() {
  const box = $('charts');
  if (!box.childElementCount) {
    for (const chart of charts) {
      const c = document.createElement('canvas');
      c.setAttribute('aria-label', chart.title);
      box.append(c);
    }
  }
  charts.forEach((chart, i) => drawChart(box.children[i] as HTMLCanvasElement, chart, samples));
}

worker.onmessage = (event: MessageEvent<FromWorker>) => {
  const m = event.data;
  switch (m.type) {
    case 'ready':
      form = new WelcomeForm(m.forms);
      $('threads').textContent = m.threads > 1 ? `${m.threads} threads` : 'one thread';
      fitCanvas();
      showSamples();
      startFromLink();
      return;
    case 'frame':
      if (replay && m.serial === viewSerial) {
        replay.run(m.commands);
        replay.show();
      }
      showStatus(m.status);
      $('rate').textContent = m.status.paused ? '0' : String(Math.round(m.rate));
      if (!ackDue) {
        ackDue = true;
        requestAnimationFrame(() => {
          ackDue = false;
          send({ type: 'frame-done' });
        });
      }
      return;
    case 'samples':
      samples = m.samples;
      showSamples();
      return;
    case 'new-done':
      if (m.refusal) {
        const r = m.refusal;
        if (!$<HTMLDialogElement>('welcome').open) {
          showWelcome();
        }
        refuse(r.message, form?.input(r.dialog, r.id));
        return;
      }
      worldParams = pendingParams;
      fileName = 'quorvel.sim';
      $<HTMLDialogElement>('welcome').close();
      canvas.focus();
      note('');
      return;
    case 'load-done':
      if (m.message) {
        showMessage(m.message);
      } else {
        note(`Opened ${fileName}.`);
      }
      return;
    case 'saved':
      if (m.bytes) {
        download(fileName, m.bytes, 'application/octet-stream');
      } else {
        showMessage(m.message);
      }
      return;
    case 'stepped':
      return;
    case 'csv':
      download('quorvel-stats.csv', m.text, 'text/csv');
      return;
    case 'pong':
      pongs.get(m.id)?.(performance.now());
      pongs.delete(m.id);
      return;
    case 'failed':
      showMessage(`The simulation could not start: ${m.message}`);
      return;
  }
};

// A page opened from a shared link makes that world at once.
function startFromLink() {
  const hash = location.hash.replace(/^#/, '');
  if (!hash || !form) {
    showWelcome();
    return;
  }
  const params = new URLSearchParams(hash);
  const seed = form.fromParams(params);
  if (seed !== null) {
    $<HTMLInputElement>('seed').value = seed;
  }
  $('welcome-form').dispatchEvent(new Event('submit', { cancelable: true }));
}

// For the tests and the curious: the time a message takes to the worker
// and back, in milliseconds.
(window as unknown as { quorvelPing: () => Promise<number> }).quorvelPing = () =>
  new Promise((resolve) => {
    const id = ++pingId;
    const start = performance.now();
    pongs.set(id, (end) => resolve(end - start));
    send({ type: 'ping', id });
  });

send({ type: 'init' });
