// The worker that owns the world: the core compiled to WebAssembly, stepped
// here so that the page stays free for the user. Where the page is
// cross-origin isolated the module with threads is loaded and the world's
// cycle runs on them; otherwise the one-thread module. Both give the same
// bits.
import type { FormEntry, FromWorker, Samples, Status, ToWorker } from './protocol';
import { Replay } from './replay';

declare function importScripts(...urls: string[]): void;
declare const createQuorvel: (options: object) => Promise<QuorvelModule>;
declare const self: {
  crossOriginIsolated?: boolean;
  navigator: { hardwareConcurrency?: number };
  location: { href: string };
  postMessage(message: FromWorker, transfer?: Transferable[]): void;
  onmessage: ((event: MessageEvent<ToWorker>) => void) | null;
};

interface QuorvelModule {
  HEAPU8: Uint8Array;
  HEAP32: Int32Array;
  UTF8ToString(pointer: number): string;
  ccall(name: string, ret: string | null, args: string[], values: unknown[]): unknown;
  [name: string]: any;
}

let M: QuorvelModule;
let serial = 0;
let width = 0;
let height = 0;
// Whether the page has painted the last frame sent; until then the drawing
// calls gather here.
let pageReady = true;
// More calls than this waiting for a busy page are dropped for a drawing
// of the whole world, which shows the same.
const kMostCommands = 4_000_000;
let wholeDue = false;
let running = false;
let sliceDue = false;
let lastSamples = -1;
let lastSamplesTime = 0;
// Cycles per second over the last second or so.
let rate = 0;
let rateCycles = 0;
let rateSince = performance.now();
let cyclesPerSlice = 1;

const post = (message: FromWorker, transfer: Transferable[] = []) => self.postMessage(message, transfer);
const text = (pointer: number) => M.UTF8ToString(pointer);
const status = (): Status => JSON.parse(text(M._qv_status()));

// Where the browser lets the page hand its canvas over, the drawing is set
// on it here, and the page's own thread only shows it; otherwise the list of
// calls goes to the page in frames.
let replay: Replay | null = null;
let offscreen: OffscreenCanvas | null = null;
let lastShown = 0;
let lastStatus = 0;

function sendFrame(force = false) {
  if (replay) {
    const length = M._qv_commands_length();
    if (length > 0) {
      const pointer = M._qv_commands() >> 2;
      replay.run(M.HEAP32.subarray(pointer, pointer + length));
      M._qv_commands_clear();
    }
    const now = performance.now();
    if (force || now - lastShown >= 15) {
      replay.show();
      lastShown = now;
    }
    // The page hears of the state ten times a second, and at once after a
    // command.
    if (force || (pageReady && now - lastStatus >= 100)) {
      lastStatus = now;
      pageReady = false;
      post({ type: 'frame', serial, commands: new Int32Array(0), status: status(), rate });
      sendSamples();
    }
    return;
  }
  if (!pageReady && !force) {
    return;
  }
  if (wholeDue) {
    wholeDue = false;
    M._qv_set_view(width, height);
  }
  const length = M._qv_commands_length();
  const pointer = M._qv_commands() >> 2;
  const commands = M.HEAP32.slice(pointer, pointer + length);
  M._qv_commands_clear();
  pageReady = false;
  post({ type: 'frame', serial, commands, status: status(), rate }, [commands.buffer]);
  sendSamples();
}

function sendSamples(force = false) {
  const now = performance.now();
  if (!force && now - lastSamplesTime < 500) {
    return;
  }
  const samples: Samples = JSON.parse(text(M._qv_samples(Math.max(lastSamples, 0))));
  if (samples.count === lastSamples && !force) {
    return;
  }
  lastSamples = samples.count;
  lastSamplesTime = now;
  post({ type: 'samples', samples });
}

function countCycles(ran: number) {
  rateCycles += ran;
  const now = performance.now();
  if (now - rateSince >= 1000) {
    rate = (rateCycles * 1000) / (now - rateSince);
    rateCycles = 0;
    rateSince = now;
  }
}

// The world runs in slices of about 12 ms, so that the page's messages are
// answered between two of them.
const channel = new MessageChannel();
channel.port1.onmessage = () => {
  sliceDue = false;
  runSlice();
};

function scheduleSlice() {
  if (!sliceDue) {
    sliceDue = true;
    channel.port2.postMessage(0);
  }
}

// Cycles still to step (Step runs them even while the world is paused).
let stepsLeft = 0;
// The drawing the page is given in one frame at most, in numbers of the
// list: a world drawn every cycle runs no faster than the page paints it,
// as on the desktop, and the page's own work between two of its frames
// stays short.
const kFrameBudget = 400_000;
let waitingForPage = false;

function runSlice() {
  if (!running && stepsLeft === 0) {
    return;
  }
  if (!replay && !pageReady && M._qv_commands_length() > kFrameBudget) {
    waitingForPage = true;
    return;
  }
  const stepping = stepsLeft > 0;
  const count = stepping ? Math.min(stepsLeft, cyclesPerSlice) : cyclesPerSlice;
  const start = performance.now();
  const ran = M._qv_advance(count, stepping ? 1 : 0);
  const spent = performance.now() - start;
  countCycles(ran);
  if (stepping) {
    stepsLeft = ran === count ? stepsLeft - ran : 0;
    if (stepsLeft === 0) {
      post({ type: 'stepped', ran, cycle: status().cycle });
      sendFrame(true);
      sendSamples(true);
    }
  } else if (ran === 0) {
    running = false;
    sendFrame(true);
    return;
  }
  // Slices of about 10 ms: the number of cycles follows their cost, but
  // grows at most twofold from one slice to the next.
  if (ran > 0) {
    const perCycle = Math.max(spent / ran, 0.001);
    cyclesPerSlice = Math.max(1, Math.min(cyclesPerSlice * 2, Math.floor(10 / perCycle), 10000));
  }
  if (M._qv_commands_length() > kMostCommands) {
    M._qv_commands_clear();
    wholeDue = true;
  }
  sendFrame();
  scheduleSlice();
}

function afterChange() {
  const s = status();
  running = !s.paused;
  if (running) {
    rateSince = performance.now();
    rateCycles = 0;
    scheduleSlice();
  }
  sendFrame(true);
}

function setEntries(entries: FormEntry[]) {
  M._qv_form_clear();
  for (const [dialog, id, value, checked] of entries) {
    M.ccall('qv_form_set', null, ['number', 'number', 'string', 'number'], [dialog, id, value, checked ? 1 : 0]);
  }
}

function bytesOut(): ArrayBuffer {
  const pointer = M._qv_buffer_data();
  const length = M._qv_buffer_length();
  return M.HEAPU8.slice(pointer, pointer + length).buffer;
}

async function init() {
  const threaded = self.crossOriginIsolated === true && typeof SharedArrayBuffer !== 'undefined';
  const script = threaded ? 'quorvel-mt.js' : 'quorvel.js';
  const base = new URL('.', self.location.href).href;
  importScripts(base + script);
  M = await createQuorvel({
    locateFile: (path: string) => base + path,
    mainScriptUrlOrBlob: base + script,
  });
  const cores = self.navigator.hardwareConcurrency || 1;
  // One core is left to the page and the rest of the machine: a cycle
  // waits for its slowest thread, and a thread the system holds back
  // holds the worker's answers back too.
  const threads = threaded ? Math.max(1, Math.min(4, cores - 1)) : 1;
  M._qv_set_threads(threads);
  post({ type: 'ready', forms: JSON.parse(text(M._qv_forms())), threads });
}

function handle(message: ToWorker) {
  switch (message.type) {
    case 'init':
      return;
    case 'canvas':
      offscreen = message.canvas;
      replay = new Replay(offscreen.getContext('2d', { alpha: false }) as unknown as CanvasRenderingContext2D);
      return;
    case 'view':
      serial = message.serial;
      width = message.width;
      height = message.height;
      if (offscreen && replay) {
        offscreen.width = width;
        offscreen.height = height;
        replay.reset(width, height);
      }
      M._qv_set_view(width, height);
      wholeDue = false;
      pageReady = true;
      sendFrame(true);
      return;
    case 'new': {
      setEntries(message.entries);
      const result = text(M._qv_new_world(message.seed >>> 0));
      if (result !== '') {
        const [dialog, id, ...words] = result.split(' ');
        post({ type: 'new-done', refusal: { dialog: Number(dialog), id: Number(id), message: words.join(' ') } });
        return;
      }
      lastSamples = -1;
      post({ type: 'new-done', refusal: null });
      afterChange();
      sendSamples(true);
      return;
    }
    case 'load': {
      const bytes = new Uint8Array(message.bytes);
      const pointer = M._qv_buffer(bytes.length);
      M.HEAPU8.set(bytes, pointer);
      const result = text(M._qv_load(message.seed >>> 0));
      lastSamples = -1;
      post({ type: 'load-done', message: result });
      afterChange();
      sendSamples(true);
      return;
    }
    case 'save': {
      const result = text(M._qv_save());
      post(result === '' ? { type: 'saved', bytes: bytesOut(), message: '' } : { type: 'saved', bytes: null, message: result });
      return;
    }
    case 'command':
      M._qv_command(message.id);
      afterChange();
      return;
    case 'step':
      stepsLeft += Math.max(0, Math.floor(message.cycles));
      scheduleSlice();
      return;
    case 'pick':
      M._qv_pick(message.x, message.y);
      sendFrame(true);
      return;
    case 'select':
      M._qv_select(message.index);
      sendFrame(true);
      return;
    case 'pan-begin':
      M._qv_begin_pan();
      return;
    case 'pan':
      M._qv_pan_by(message.dx, message.dy);
      sendFrame(true);
      return;
    case 'frame-done':
      pageReady = true;
      if (M._qv_commands_length() > 0) {
        sendFrame();
      }
      if (waitingForPage) {
        waitingForPage = false;
        scheduleSlice();
      }
      return;
    case 'csv':
      post({ type: 'csv', text: text(M._qv_csv()) });
      return;
    case 'ping':
      post({ type: 'pong', id: message.id });
      return;
  }
}

// Messages that come before the module is ready wait for it.
let waiting: ToWorker[] | null = [];
self.onmessage = (event) => {
  if (event.data.type === 'init') {
    init()
      .then(() => {
        const queued = waiting ?? [];
        waiting = null;
        queued.forEach(handle);
      })
      .catch((error) => post({ type: 'failed', message: String(error) }));
  } else if (waiting) {
    waiting.push(event.data);
  } else {
    handle(event.data);
  }
};
