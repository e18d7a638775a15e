// The Welcome form: the Welcome dialog with its Animat and Glidon settings on
// one page. The fields, their first texts, their ranges and their messages
// come from the core's own dialog data; the core also reads them back, so
// the page refuses exactly what the desktop program's dialogs refuse.
import type { Field, FormEntry, Forms } from './protocol';

export const enum Dialog {
  Welcome = 0,
  Animat = 1,
  Glidon = 2,
}

interface Place {
  label: string;
  group?: string;
}

// Labels as the desktop program's dialogs show them, by control number.
const places: Record<number, Record<number, Place>> = {
  [Dialog.Welcome]: {
    142: { label: 'Population' },
    156: { label: 'Intercourse' },
    155: { label: 'Homogenesis' },
    158: { label: 'Cycle' },
  },
  [Dialog.Animat]: {
    145: { label: 'Fixed', group: 'Initial Mutation' },
    143: { label: 'Random', group: 'Initial Mutation' },
    138: { label: 'Hidden Nodes' },
    142: { label: 'Visual Range' },
    146: { label: 'Breeding Age' },
    168: { label: 'Brain Drain' },
  },
  [Dialog.Glidon]: {
    128: { label: 'Thrust', group: 'Movement' },
    129: { label: 'Turn', group: 'Movement' },
    126: { label: 'Drag', group: 'Movement' },
    127: { label: 'Gravity', group: 'Movement' },
    131: { label: 'Thrust', group: 'Energy Drain' },
    130: { label: 'Turn', group: 'Energy Drain' },
    125: { label: 'Battery', group: 'Energy Drain' },
    124: { label: 'Radius' },
    133: { label: 'Impact' },
  },
};

// The order of the fields on the page: the desktop dialogs' tab order.
const order: Record<number, number[]> = {
  [Dialog.Welcome]: [142, 156, 155, 158],
  [Dialog.Animat]: [145, 143, 138, 142, 146, 168],
  [Dialog.Glidon]: [128, 129, 126, 127, 131, 130, 125, 124, 133],
};

export const kMostSeed = 4294967295;

// The names of the Welcome dialog's own fields in a link, as the runner's
// options name them; the settings go by the table's names.
const welcomeNames: Record<number, string> = { 142: 'population', 156: 'intercourse' };
const kRandomMutation = 143;
// The Welcome dialog's seed field, given from the page's Seed field.
export const kSeedField = 160;

export function fieldId(dialog: number, id: number) {
  return `f-${dialog}-${id}`;
}

export class WelcomeForm {
  private inputs = new Map<string, HTMLInputElement>();
  private fields = new Map<string, Field>();

  constructor(forms: Forms) {
    const containers: [Dialog, string, Field[]][] = [
      [Dialog.Welcome, 'welcome-fields', forms.welcome],
      [Dialog.Animat, 'animat-fields', forms.animat],
      [Dialog.Glidon, 'glidon-fields', forms.glidon],
    ];
    for (const [dialog, containerId, list] of containers) {
      const container = document.getElementById(containerId)!;
      const groups = new Map<string, HTMLElement>();
      const byId = new Map(list.map((f) => [f.id, f]));
      const ids = order[dialog].filter((id) => byId.has(id)).concat(list.map((f) => f.id).filter((id) => !order[dialog].includes(id)));
      for (const id of ids) {
        const field = byId.get(id)!;
        // The seed has its own field beside the population (see main.ts).
        if (dialog === Dialog.Welcome && id === kSeedField) {
          continue;
        }
        const place = places[dialog][id] ?? { label: String(id) };
        let parent: HTMLElement = container;
        if (place.group) {
          let group = groups.get(place.group);
          if (!group) {
            group = document.createElement('fieldset');
            const legend = document.createElement('legend');
            legend.textContent = place.group;
            group.append(legend);
            container.append(group);
            groups.set(place.group, group);
          }
          parent = group;
        }
        const label = document.createElement('label');
        label.className = field.kind === 'check' ? 'row check' : 'row';
        const input = document.createElement('input');
        input.id = fieldId(dialog, id);
        input.name = field.name ?? input.id;
        input.disabled = !field.enabled;
        if (field.kind === 'check') {
          input.type = 'checkbox';
          input.checked = field.checked;
          label.append(input, document.createTextNode(place.label));
        } else {
          input.type = 'text';
          input.value = field.text;
          input.spellcheck = false;
          const span = document.createElement('span');
          span.textContent = place.label;
          label.append(span, input);
        }
        if (field.low !== undefined && field.high !== undefined) {
          label.title = `${field.low} to ${field.high}`;
        }
        parent.append(label);
        this.inputs.set(input.id, input);
        this.fields.set(input.id, field);
      }
    }
  }

  input(dialog: number, id: number): HTMLInputElement | undefined {
    return this.inputs.get(fieldId(dialog, id));
  }

  // Every field that can be typed into, as the worker's dialogs are given it.
  entries(): FormEntry[] {
    const out: FormEntry[] = [];
    for (const [key, input] of this.inputs) {
      if (input.disabled) {
        continue;
      }
      const [, dialog, id] = key.split('-');
      out.push([Number(dialog), Number(id), input.type === 'checkbox' ? '' : input.value, input.checked]);
    }
    return out;
  }

  private nameOf(key: string): string | undefined {
    const [, dialog, id] = key.split('-');
    return Number(dialog) === Dialog.Welcome ? welcomeNames[Number(id)] : this.fields.get(key)?.name;
  }

  // The settings as the parameters of a shared link, in the settings' own
  // units (the node count, the initial mutation with -1 for Random).
  toParams(seed: string): URLSearchParams {
    const params = new URLSearchParams();
    for (const [key, input] of this.inputs) {
      const name = this.nameOf(key);
      if (!name || input.disabled) {
        continue;
      }
      const offset = this.fields.get(key)?.offset ?? 0;
      let value = input.type === 'checkbox' ? (input.checked ? '1' : '0') : input.value.trim();
      if (name === 'initialMutation' && this.input(Dialog.Animat, kRandomMutation)?.checked) {
        value = '-1';
      } else if (offset !== 0 && /^[-+]?\d+$/.test(value)) {
        value = String(Number(value) - offset);
      }
      params.set(name, value);
    }
    params.set('seed', seed);
    return params;
  }

  // Fills the fields from a shared link's parameters; the seed, if given.
  fromParams(params: URLSearchParams): string | null {
    for (const [key, input] of this.inputs) {
      const name = this.nameOf(key);
      if (!name || input.disabled || !params.has(name)) {
        continue;
      }
      const value = params.get(name)!.trim();
      const offset = this.fields.get(key)?.offset ?? 0;
      if (input.type === 'checkbox') {
        input.checked = value === '1' || value === 'true';
      } else if (offset !== 0 && /^[-+]?\d+$/.test(value)) {
        input.value = String(Number(value) + offset);
      } else {
        input.value = value;
      }
      if (name === 'initialMutation') {
        const random = this.input(Dialog.Animat, kRandomMutation);
        if (random) {
          random.checked = value === '-1';
        }
      }
    }
    return params.get('seed');
  }
}

// The seed as the runner takes it: a whole number 0 .. 4294967295.
export function parseSeed(text: string): number | null {
  const t = text.trim();
  if (!/^\d+$/.test(t)) {
    return null;
  }
  const v = Number(t);
  return v <= kMostSeed ? v : null;
}
