// Builds the page into the folder given (default ../build-web/site): the
// TypeScript bundled by esbuild, the HTML and CSS copied. The WebAssembly
// modules are put there by scripts/build-web.sh.
import { build } from 'esbuild';
import { copyFileSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const out = resolve(process.argv[2] ?? join(here, '..', 'build-web', 'site'));
mkdirSync(out, { recursive: true });

const common = { bundle: true, minify: true, sourcemap: false, target: ['chrome100', 'firefox100', 'safari15'], logLevel: 'warning' };
await build({ ...common, entryPoints: [join(here, 'src', 'main.ts')], outfile: join(out, 'main.js'), format: 'iife' });
await build({ ...common, entryPoints: [join(here, 'src', 'worker.ts')], outfile: join(out, 'worker.js'), format: 'iife' });
for (const file of ['index.html', 'style.css']) {
  copyFileSync(join(here, file), join(out, file));
}
