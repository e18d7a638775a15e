// Cycles per second of the web edition against the native runner on one
// thread, at 25, 250 and 1000 members: the WebAssembly module alone under
// node (no drawing, as quorvel-sim runs), and the page in headless
// Chromium (the worker's Step, drawing every cycle), on one thread and,
// cross-origin isolated, on threads. Medians of three runs.
//   node bench/web/web_speed.mjs QUORVEL_SIM [PAGE_URL_ISOLATED PAGE_URL_PLAIN]
// (scripts/build-web.sh first; serve the site twice with web/serve.mjs,
// once with --no-isolation.)
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..');
const require = createRequire(join(root, 'web', 'package.json'));
const [sim, isolatedUrl, plainUrl] = process.argv.slice(2);
const sizes = [[25, 4000], [250, 1000], [1000, 200]];
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

function nativeRate(population, cycles) {
  const runs = [];
  for (let i = 0; i < 3; i++) {
    const start = process.hrtime.bigint();
    execFileSync(sim, ['--seed', '1', '--population', String(population), '--cycles', String(cycles), '--threads', '1']);
    const build = process.hrtime.bigint();
    execFileSync(sim, ['--seed', '1', '--population', String(population), '--cycles', '0', '--threads', '1']);
    const end = process.hrtime.bigint();
    // The building of the world is taken off.
    runs.push(cycles / (Number((build - start) - (end - build)) / 1e9));
  }
  return median(runs);
}

async function moduleRate(population, cycles) {
  const createQuorvel = require(join(root, 'build-web', 'site', 'quorvel.js'));
  // The module's bytes are handed over, so that node's fetch is not asked
  // for a file path.
  const M = await createQuorvel({ wasmBinary: readFileSync(join(root, 'build-web', 'site', 'quorvel.wasm')) });
  M._qv_set_threads(1);
  const runs = [];
  for (let i = 0; i < 3; i++) {
    M.ccall('qv_form_set', null, ['number', 'number', 'string', 'number'], [0, 142, String(population), 0]);
    M.ccall('qv_new_world', 'number', ['number'], [1]);
    const start = performance.now();
    M._qv_advance(cycles, 1);
    runs.push(cycles / ((performance.now() - start) / 1000));
  }
  return median(runs);
}

// every: the redraw interval (1, as a new world has it, or 32, the most).
async function pageRate(browser, url, population, cycles, every = 1) {
  const page = await browser.newPage({ viewport: { width: 1100, height: 720 } });
  await page.goto(url);
  await page.waitForSelector('#welcome[open]');
  await page.fill('#f-0-142', String(population));
  await page.click('#welcome-ok');
  await page.waitForFunction(() => !document.getElementById('welcome').open);
  while (every > 1 && (await page.textContent('#redraw-every')) !== `every ${every}`) {
    await page.click('#cmd-faster');
    await page.waitForTimeout(50);
  }
  const runs = [];
  for (let i = 0; i < 3; i++) {
    const before = Number(await page.textContent('#cycle'));
    await page.fill('#step-count', String(cycles));
    const start = Date.now();
    await page.click('#cmd-step');
    await page.waitForFunction((n) => Number(document.getElementById('cycle').textContent) >= n, before + cycles,
                               { timeout: 600000, polling: 5 });
    runs.push(cycles / ((Date.now() - start) / 1000));
  }
  const threads = await page.textContent('#threads');
  await page.close();
  return { rate: median(runs), threads };
}

let browser = null;
if (isolatedUrl) {
  const { chromium } = require('playwright-core');
  browser = await chromium.launch({
    executablePath: process.env.QUORVEL_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
}
console.log('cycles/s; ratio to native; page: drawn every cycle / every 32nd');
console.log('members  native/1  wasm/1 (ratio)  page/1 (ratio)  page/1 every 32  page/threads  page/threads every 32');
for (const [population, cycles] of sizes) {
  const native = nativeRate(population, cycles);
  const wasm = await moduleRate(population, cycles);
  let line = `${String(population).padStart(7)}  ${native.toFixed(0).padStart(8)}  ${wasm.toFixed(0).padStart(6)} (${(wasm / native).toFixed(2)})`;
  if (browser) {
    const cell = (r) => `${r.rate.toFixed(0).padStart(6)} (${(r.rate / native).toFixed(2)})`;
    const plain = await pageRate(browser, plainUrl, population, cycles);
    const plain32 = await pageRate(browser, plainUrl, population, cycles, 32);
    const threaded = await pageRate(browser, isolatedUrl, population, cycles);
    const threaded32 = await pageRate(browser, isolatedUrl, population, cycles, 32);
    line += `  ${cell(plain)}  ${cell(plain32)}  ${cell(threaded)}  ${cell(threaded32)} ${threaded.threads}`;
  }
  console.log(line);
}
await browser?.close();
