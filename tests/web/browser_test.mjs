// The web page in headless Chromium, against the native runner: the worlds
// the page makes, runs, opens and saves are the very bytes `quorvel-sim`
// writes; bad files and bad settings get the program's own messages; the
// page answers while a world of 1000 members runs.
//   node browser_test.mjs OUTPUT_DIR   (environment: see browser_test.sh)
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '..', '..', 'web', 'package.json'));
const { chromium } = require('playwright-core');

const out = process.argv[2];
mkdirSync(out, { recursive: true });
const sim = process.env.QUORVEL_SIM;
const isolatedUrl = process.env.QUORVEL_WEB_ISOLATED;
const plainUrl = process.env.QUORVEL_WEB_PLAIN;

let passed = 0;
let failed = 0;
let skipped = 0;
async function check(name, body) {
  const started = Date.now();
  try {
    await body();
    passed++;
    console.log(`ok   ${name} (${Date.now() - started} ms)`);
  } catch (error) {
    failed++;
    console.log(`FAIL ${name}: ${error && error.stack ? error.stack : error}`);
  }
}
function assert(condition, message) {
  if (!condition) {
    throw new Error(message);
  }
}

// The native runner's world, as bytes.
function nativeWorld(args, name) {
  const file = join(out, name);
  execFileSync(sim, [...args, '--save', file]);
  return readFileSync(file);
}

function firstDifference(a, b) {
  const n = Math.min(a.length, b.length);
  for (let i = 0; i < n; i++) {
    if (a[i] !== b[i]) {
      return i;
    }
  }
  return a.length === b.length ? -1 : n;
}

function assertSameBytes(web, native, what) {
  const at = firstDifference(web, native);
  assert(at < 0, `${what}: the page saved ${web.length} bytes, quorvel-sim ${native.length}; first difference at byte ${at}`);
}

const browser = await chromium.launch({
  executablePath: process.env.QUORVEL_CHROMIUM,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});

async function openPage(url, viewport = { width: 1100, height: 720 }) {
  const page = await browser.newPage({ viewport, acceptDownloads: true });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.errors = errors;
  await page.goto(url);
  return page;
}

async function waitReady(page) {
  await page.waitForSelector('#welcome[open]');
}

// Fills the Welcome form and presses OK.
// The form keeps what it was given last, as the dialogs keep the world's
// settings, so every field the cases change is filled each time.
async function newWorld(page, { seed, population, intercourse = false, hiddenNodes = 0 }) {
  await page.fill('#f-0-142', String(population));
  await page.setChecked('#f-0-156', intercourse);
  await page.fill('#f-1-138', String(hiddenNodes));
  await page.fill('#seed', String(seed));
  await page.click('#welcome-ok');
  await page.waitForFunction(() => !document.getElementById('welcome').open);
  // The counters shown are the new world's once its first frame came.
  await page.waitForFunction((n) => document.getElementById('members').textContent === String(n) &&
                                    document.getElementById('cycle').textContent === '0', population);
}

async function cycleShown(page) {
  return Number(await page.textContent('#cycle'));
}

async function step(page, cycles) {
  if (cycles === 0) {
    return;
  }
  const before = await cycleShown(page);
  await page.fill('#step-count', String(cycles));
  await page.click('#cmd-step');
  await page.waitForFunction((n) => Number(document.getElementById('cycle').textContent) === n, before + cycles,
                             { timeout: 120000 });
}

async function saveDownload(page, name) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#cmd-save')]);
  const file = join(out, name);
  await download.saveAs(file);
  return readFileSync(file);
}

async function openFile(page, file) {
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#cmd-open')]);
  await chooser.setFiles(file);
}

async function messageShown(page) {
  await page.waitForSelector('#message-box[open]');
  return (await page.textContent('#message-text')).trim();
}

// ---- New worlds, run and saved, against the runner ----

const worlds = [
  { seed: 1, population: 25, cycles: 500 },
  { seed: 7, population: 25, cycles: 300, intercourse: true },
  { seed: 4000000000, population: 3, cycles: 1000 },
  { seed: 123, population: 100, cycles: 200, hiddenNodes: 2 },
  { seed: 2, population: 250, cycles: 100, intercourse: true },
];

for (const [label, url] of [['threads', isolatedUrl], ['one thread', plainUrl]]) {
  await check(`new worlds run and saved equal quorvel-sim (${label})`, async () => {
    const page = await openPage(url);
    await waitReady(page);
    const threads = await page.textContent('#threads');
    assert(label === 'threads' ? threads !== 'one thread' : threads === 'one thread', `the page runs on ${threads}`);
    for (const w of worlds) {
      if (!(await page.evaluate(() => document.getElementById('welcome').open))) {
        await page.keyboard.press('Control+n');
      }
      await newWorld(page, w);
      await step(page, w.cycles);
      const name = `web-${w.seed}-${w.population}-${w.cycles}-${label.replace(' ', '-')}.sim`;
      const web = await saveDownload(page, name);
      const args = ['--seed', String(w.seed), '--population', String(w.population), '--cycles', String(w.cycles)];
      if (w.intercourse) args.push('--intercourse');
      if (w.hiddenNodes) args.push('--nodes', String(8 + w.hiddenNodes));
      assertSameBytes(web, nativeWorld(args, `native-${w.seed}-${w.population}-${w.cycles}.sim`), `seed ${w.seed}`);
    }
    assert(page.errors.length === 0, page.errors.join('; '));
    await page.close();
  });
}

// ---- A native world opened, run and saved ----

await check('a native world opened, run and saved equals quorvel-sim --load', async () => {
  nativeWorld(['--seed', '9', '--population', '40', '--cycles', '50'], 'start.sim');
  const page = await openPage(isolatedUrl);
  await waitReady(page);
  await page.fill('#seed', '3');
  await page.click('#welcome-cancel');
  await openFile(page, join(out, 'start.sim'));
  await page.waitForFunction(() => document.getElementById('members').textContent === '40');
  await step(page, 200);
  const web = await saveDownload(page, 'web-loaded.sim');
  assertSameBytes(web, nativeWorld(['--seed', '3', '--load', join(out, 'start.sim'), '--cycles', '200'], 'native-loaded.sim'),
                  'loaded world');
  await page.close();
});

// ---- Bad input gets the program's own messages ----

await check('a bad file shows "Unexpected file format." and leaves the world empty', async () => {
  const page = await openPage(plainUrl);
  await waitReady(page);
  await newWorld(page, { seed: 1, population: 25 });
  const bad = join(out, 'bad.sim');
  writeFileSync(bad, Buffer.from('not a world at all'));
  await openFile(page, bad);
  assert((await messageShown(page)) === 'Unexpected file format.', 'the message');
  await page.click('#message-ok');
  await page.waitForFunction(() => document.getElementById('members').textContent === '0');
  assert(page.errors.length === 0, page.errors.join('; '));
  await page.close();
});

await check('the Welcome form refuses what the dialogs refuse, with their messages', async () => {
  const page = await openPage(plainUrl);
  await waitReady(page);
  const cases = [
    ['#f-0-142', '1001', 'Please enter an integer between 3 and 1000.'],
    ['#f-0-142', 'many', 'Please enter an integer.'],
    ['#f-1-142', '10.5', 'Please enter a number between 0 and 10.'],
    ['#f-2-126', 'x', 'Please enter a number.'],
    ['#seed', '-1', 'Please enter an integer between 0 and 4294967295.'],
  ];
  for (const [field, text, message] of cases) {
    const before = await page.inputValue(field);
    await page.fill(field, text);
    await page.click('#welcome-ok');
    assert((await messageShown(page)) === message, `${field} = ${text}: "${await page.textContent('#message-text')}"`);
    await page.click('#message-ok');
    // The focus goes back to the field once the message box has closed.
    await page.waitForFunction((id) => '#' + document.activeElement.id === id, field, { timeout: 5000 })
      .catch(() => {});
    const focused = await page.evaluate(() => '#' + document.activeElement.id);
    assert(focused === field, `${field} = ${text}: the focus is on ${focused}`);
    await page.fill(field, before);
  }
  assert(await page.evaluate(() => document.getElementById('welcome').open), 'the form stays open');
  await page.close();
});

// ---- A shared link makes the same world ----

await check('a shared link makes the world of its settings and seed', async () => {
  const page = await openPage(`${isolatedUrl}#population=30&intercourse=1&seed=77&nodeCount=9&initialMutation=200`);
  await page.waitForFunction(() => document.getElementById('members').textContent === '30');
  await step(page, 60);
  const web = await saveDownload(page, 'web-link.sim');
  assertSameBytes(web, nativeWorld(['--seed', '77', '--population', '30', '--intercourse', '--nodes', '9',
                                    '--initial-mutation', '200', '--cycles', '60'],
                                   'native-link.sim'),
                  'linked world');
  // Link gives the address of the same new world again.
  await page.click('#cmd-link');
  await page.waitForFunction(() => document.getElementById('note').textContent.startsWith('Link'));
  const params = new URLSearchParams(new URL(page.url()).hash.slice(1));
  for (const [name, value] of [['population', '30'], ['intercourse', '1'], ['seed', '77'], ['nodeCount', '9'],
                               ['initialMutation', '200'], ['drag', '0.1']]) {
    assert(params.get(name) === value, `the link gives ${name}=${params.get(name)}`);
  }
  await page.close();
});

// ---- The page answers while 1000 members run ----

// The page's own answer to a click is what the user waits for; the worker
// answers between two slices of cycles. On one thread a slice is a few
// milliseconds; with threads a cycle waits for the slowest of them, which a
// machine busy with other work may hold back now and then, so there only a
// generous bound holds.
for (const [label, url, workerBound] of [['one thread', plainUrl, 100], ['threads', isolatedUrl, 1000]]) {
  await check(`the page answers a click within 100 ms while 1000 members run (${label})`, async () => {
    const page = await openPage(url, { width: 1280, height: 800 });
    await waitReady(page);
    await newWorld(page, { seed: 5, population: 1000 });
    await page.keyboard.press('p');
    await page.waitForFunction(() => Number(document.getElementById('cycle').textContent) > 10, null, { timeout: 60000 });
    await page.evaluate(() => {
      window.clickLatencies = [];
      document.getElementById('cmd-keys').addEventListener('click', (event) => {
        window.clickLatencies.push(performance.now() - event.timeStamp);
      });
    });
    const pings = [];
    for (let i = 0; i < 5; i++) {
      await page.click('#cmd-keys');
      await page.waitForSelector('#keys[open]');
      await page.keyboard.press('Escape');
      pings.push(await page.evaluate(() => window.quorvelPing()));
      await page.waitForTimeout(100);
    }
    const clicks = await page.evaluate(() => window.clickLatencies);
    const before = await cycleShown(page);
    await page.waitForFunction((n) => Number(document.getElementById('cycle').textContent) > n, before, { timeout: 60000 });
    console.log(`     click to handler: ${clicks.map((v) => v.toFixed(1)).join(', ')} ms; ` +
                `to the worker and back: ${pings.map((v) => v.toFixed(1)).join(', ')} ms; at cycle ${before}`);
    assert(clicks.length === 5 && Math.max(...clicks) < 100, 'a click waited 100 ms or more');
    const median = [...pings].sort((a, b) => a - b)[2];
    assert(median < workerBound, `the worker took ${median.toFixed(1)} ms (median) to answer`);
    if (label === 'threads') {
      await page.screenshot({ path: join(out, 'web-1000.png') });
    }
    await page.close();
  });
}

// ---- Screenshots ----

await check('screenshots of the page', async () => {
  const page = await openPage(isolatedUrl, { width: 1000, height: 640 });
  await waitReady(page);
  await page.screenshot({ path: join(out, 'web-welcome.png') });
  await newWorld(page, { seed: 11, population: 250 });
  await step(page, 400);
  const box = await page.locator('#view').boundingBox();
  // Select the animat nearest the middle, for its brain.
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => document.getElementById('a-id').textContent !== '–');
  await page.screenshot({ path: join(out, 'web-world.png') });
  await page.close();
});

await browser.close();

// ---- Firefox ----

// Firefox is driven through WebDriver BiDi by puppeteer-core; the page's
// Save is caught where it hands its bytes to the download.
async function firefoxCheck() {
  const firefox = process.env.QUORVEL_FIREFOX;
  if (!firefox) {
    skipped++;
    console.log('skip the page in Firefox: firefox is not installed (scripts/install-deps.sh --tests)');
    return;
  }
  await check('the page in Firefox makes, runs and saves the bytes quorvel-sim writes', async () => {
    const puppeteer = require('puppeteer-core');
    const ff = await puppeteer.launch({ browser: 'firefox', executablePath: firefox, headless: true });
    try {
      const page = await ff.newPage();
      await page.setViewport({ width: 1000, height: 640 });
      const errors = [];
      page.on('pageerror', (e) => errors.push(String(e)));
      await page.goto(isolatedUrl);
      await page.waitForFunction(() => document.getElementById('welcome').open, { timeout: 60000 });
      await page.evaluate(() => {
        document.getElementById('f-0-142').value = '100';
        document.getElementById('seed').value = '11';
        document.getElementById('step-count').value = '200';
        const make = URL.createObjectURL;
        URL.createObjectURL = (blob) => {
          window.savedBlob = blob;
          return make(blob);
        };
      });
      await page.click('#welcome-ok');
      await page.waitForFunction(() => document.getElementById('members').textContent === '100', { timeout: 60000 });
      await page.click('#cmd-step');
      await page.waitForFunction(() => document.getElementById('cycle').textContent === '200', { timeout: 120000 });
      await page.click('#cmd-save');
      await page.waitForFunction(() => window.savedBlob !== undefined, { timeout: 60000 });
      const text = await page.evaluate(async () => {
        const bytes = new Uint8Array(await window.savedBlob.arrayBuffer());
        let s = '';
        for (const b of bytes) s += String.fromCharCode(b);
        return btoa(s);
      });
      await page.screenshot({ path: join(out, 'web-firefox.png') });
      const web = Buffer.from(text, 'base64');
      writeFileSync(join(out, 'web-firefox.sim'), web);
      assertSameBytes(web, nativeWorld(['--seed', '11', '--population', '100', '--cycles', '200'], 'native-firefox.sim'),
                      'Firefox');
      assert(errors.length === 0, errors.join('; '));
    } finally {
      await ff.close();
    }
  });
}
await firefoxCheck();

console.log(`${passed} passed, ${failed} failed, ${skipped} skipped`);
process.exit(failed === 0 ? 0 : 1);
