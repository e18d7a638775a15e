// The messages between the page and the worker that runs the world.

// One entry of the Welcome form: the dialog (0 Welcome, 1 Animat, 2 Glidon),
// the control's number, its text and its tick.
export type FormEntry = [number, number, string, boolean];

export interface Field {
  id: number;
  // The setting's name in the core's table of settings, and what the field
  // shows less the setting's value (the hidden nodes are the node count
  // less 8); none for the Welcome dialog's own fields.
  name?: string;
  offset?: number;
  kind: 'int16' | 'int32' | 'double' | 'float' | 'check';
  enabled: boolean;
  low?: number;
  high?: number;
  rangeMessage?: string;
  text: string;
  checked: boolean;
}

export interface Forms {
  welcome: Field[];
  animat: Field[];
  glidon: Field[];
  enterInteger: string;
  enterNumber: string;
}

export interface Refusal {
  dialog: number;
  id: number;
  message: string;
}

export interface SelectedAnimat {
  index: number;
  id: number;
  energy: number | null;
  age: number;
  generation: number | null;
  mutation: number | null;
  // x, y (0..1), role (0 input, 1 hidden, 2 output), lit, threshold
  nodes: [number, number, number, number, number][];
  // source, target, weight, source lit
  links: [number, number, number, number][];
}

export interface Status {
  cycle: number;
  members: number;
  paused: boolean;
  redrawEvery: number;
  style: number;
  zoom: number;
  intercourse: boolean;
  nodeCount: number;
  threads: number;
  vision: boolean;
  selected: SelectedAnimat | null;
}

export interface Samples {
  count: number;
  width: number;
  // cycle, members, living, mean energy, mean generation, max generation,
  // homogenesis, births, deaths, rams
  buckets: (number | null)[][];
}

export type ToWorker =
  | { type: 'init' }
  | { type: 'canvas'; canvas: OffscreenCanvas }
  | { type: 'view'; width: number; height: number; serial: number }
  | { type: 'new'; entries: FormEntry[]; seed: number }
  | { type: 'load'; bytes: ArrayBuffer; seed: number }
  | { type: 'save' }
  | { type: 'command'; id: number }
  | { type: 'step'; cycles: number }
  | { type: 'pick'; x: number; y: number }
  | { type: 'select'; index: number }
  | { type: 'pan-begin' }
  | { type: 'pan'; dx: number; dy: number }
  | { type: 'frame-done' }
  | { type: 'csv' }
  | { type: 'ping'; id: number };

export type FromWorker =
  | { type: 'ready'; forms: Forms; threads: number }
  | { type: 'frame'; serial: number; commands: Int32Array; status: Status; rate: number }
  | { type: 'samples'; samples: Samples }
  | { type: 'new-done'; refusal: Refusal | null }
  | { type: 'load-done'; message: string }
  | { type: 'saved'; bytes: ArrayBuffer | null; message: string }
  | { type: 'stepped'; ran: number; cycle: number }
  | { type: 'csv'; text: string }
  | { type: 'pong'; id: number }
  | { type: 'failed'; message: string };

// The program's command numbers.
export const Commands = {
  pause: 32774,
  styleArrow: 32777,
  styleCircle: 32778,
  colourEnergy: 32779,
  styleSolid: 32780,
  colourAge: 32781,
  zoomIn: 32783,
  zoomOut: 32784,
  zoomReset: 32785,
  play: 32789,
  faster: 32803,
  slower: 32804,
  slowest: 32805,
  trails: 32814,
  vision: 32820,
} as const;

// Style bits of the world's display settings.
export const Style = { arrow: 1, circle: 2, energy: 4, age: 8, solid: 16, trails: 32 } as const;
