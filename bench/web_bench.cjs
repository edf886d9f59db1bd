// The page's figures: the sizes it sends (gzipped), its first frame after a load with a cold cache,
// the time from a key to its frame, and what Asyncify costs in size and speed.
//
// Usage (after scripts/web.sh -DRL_BENCH=ON, with puppeteer-core as scripts/test.sh installs it):
//   NODE_PATH=build-web/npm/node_modules node bench/web_bench.cjs build-web [loads]
'use strict';
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');

const build = path.resolve(process.argv[2] || 'build-web');
const loads = Number(process.argv[3] || 11);
const site = path.join(build, 'site');
process.env.RL_WEB_SITE = site;
const support = require('../tests/web/page_support.cjs');

const wait = ms => new Promise(resolve => setTimeout(resolve, ms));
const median = xs => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const percentile = (xs, p) => [...xs].sort((a, b) => a - b)[Math.min(xs.length - 1, Math.floor(xs.length * p))];
const kib = n => (n / 1024).toFixed(1) + ' KiB';
const ms = n => n.toFixed(1) + ' ms';

function gzipped(file) {
  return zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
}

function sizes() {
  console.log('\n## What the page sends (gzip -9)\n\n| file | bytes | gzipped |\n|---|---:|---:|');
  let program = 0;
  for (const name of ['rotaletterino.wasm', 'rotaletterino.js', 'page.js', 'zip.js', 'page.css', 'rotaletterino.html',
                      'vga.ttf', 'italian.txt']) {
    const file = path.join(site, name);
    if (!fs.existsSync(file)) continue;
    const gz = gzipped(file);
    if (name.startsWith('rotaletterino.') && name !== 'rotaletterino.html') program += gz;
    console.log(`| ${name} | ${fs.statSync(file).size} | ${gz} |`);
  }
  console.log(`\n.wasm and .js together, gzipped: ${kib(program)} (target: under 1.5 MB)`);
  const plain = path.join(build, 'bench', 'page_without_asyncify.wasm');
  if (fs.existsSync(plain)) {
    const withIt = fs.statSync(path.join(site, 'rotaletterino.wasm')).size, without = fs.statSync(plain).size;
    console.log(`Asyncify's share of the .wasm: ${kib(withIt)} with it, ${kib(without)} without ` +
                `(+${(100 * (withIt / without - 1)).toFixed(0)} %; gzipped ${kib(gzipped(path.join(site, 'rotaletterino.wasm')))} ` +
                `against ${kib(gzipped(plain))})`);
  }
}

// Each load in a browser of its own, a fresh profile: nothing cached, no folder yet.
async function firstFrames(url) {
  const firsts = [], parts = {};
  for (let i = 0; i < loads; i++) {
    const {browser, profile} = await support.launch();
    try {
      const page = await browser.newPage();
      await page.goto(url);
      await page.waitForFunction(() => window.Module && Module.rlFirstShow, {timeout: 30000});
      const marks = await page.evaluate(() => Object.fromEntries(
          performance.getEntriesByType('mark').map(m => [m.name, m.startTime])
              .concat([['html', performance.getEntriesByType('navigation')[0].responseEnd]])));
      firsts.push(marks['rl-first-frame']);
      for (const [name, at] of Object.entries(marks)) (parts[name] = parts[name] || []).push(at);
    } finally {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    }
  }
  console.log(`\n## First frame after a load with a cold cache (${loads} loads, ms from the start of the navigation)\n`);
  console.log('| moment | median | best | worst |\n|---|---:|---:|---:|');
  for (const name of ['html', 'rl-font-loaded', 'rl-font-drawn', 'rl-folder-held', 'rl-program-loaded',
                      'rl-folder-mounted', 'rl-first-frame']) {
    const xs = parts[name] || [];
    if (xs.length) console.log(`| ${name} | ${ms(median(xs))} | ${ms(Math.min(...xs))} | ${ms(Math.max(...xs))} |`);
  }
  console.log(`\nfirst frame within 1 s: ${firsts.filter(x => x < 1000).length} of ${firsts.length} loads`);
}

// Each key's time to the frame that shows it, and whether that frame was the first one after the key.
async function keysToFrames(url) {
  const {browser, profile} = await support.launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1600, height: 900});
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.rlFirstShow, {timeout: 30000});
    await page.evaluate(() => {
      window.keyFrames = [];
      // Before the page's own handler: the time the key came, then the first frame after it.
      window.addEventListener('keydown', () => {
        const came = performance.now(), shownBefore = Module.rlLastShow;
        requestAnimationFrame(() => {
          const frame = performance.now();
          keyFrames.push({came, shown: Module.rlLastShow, frame, painted: Module.rlLastShow !== shownBefore});
        });
      }, true);
    });
    const measure = async (label, keys) => {
      await page.evaluate(() => { keyFrames = []; });
      for (const k of keys) {
        if (k.length === 1) await page.keyboard.type(k);
        else await page.keyboard.press(k);
        await wait(40);
      }
      await wait(200);
      const got = await page.evaluate(() => keyFrames);
      const shown = got.filter(k => k.painted).map(k => k.shown - k.came);
      const inFrame = got.filter(k => k.painted && k.shown <= k.frame).length;
      console.log(`| ${label} | ${got.length} | ${ms(median(shown))} | ${ms(percentile(shown, 0.95))} | ` +
                  `${inFrame} of ${got.length} |`);
    };
    console.log('\n## From a key to its frame\n');
    console.log('| keys | count | key to frame painted, median | 95th percentile | painted before the next animation frame |');
    console.log('|---|---:|---:|---:|---:|');
    await measure('menu moves (DOWN, UP)', Array(20).fill(['ArrowDown', 'ArrowUp']).flat());
    const phrase = 'precipitevolissimevolmente';
    for (const k of ['Enter', ...phrase, 'Enter', 'Enter']) {
      if (k.length === 1) await page.keyboard.type(k);
      else await page.keyboard.press(k);
      await wait(40);
    }
    await measure('workbench letters', phrase.slice(0, 20).toUpperCase().split(''));
    await measure('workbench BACKSPACE', Array(20).fill('Backspace'));
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}

// The trace with and without Asyncify's instrumentation, under node: the best of three runs each.
function asyncifySpeed() {
  const plain = path.join(build, 'trace.js'), instrumented = path.join(build, 'bench', 'trace_asyncify.js');
  if (!fs.existsSync(plain) || !fs.existsSync(instrumented)) {
    console.log('\n(no trace_asyncify: configure with -DRL_TESTS=ON -DRL_BENCH=ON for the speed of Asyncify)');
    return;
  }
  const time = trace => {
    let best = Infinity, out = '';
    for (let i = 0; i < 3; i++) {
      const start = process.hrtime.bigint();
      out = childProcess.execFileSync(process.execPath, ['--no-experimental-fetch', trace, '--keys', '30000', '1', '2'],
                                      {encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore']});
      best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e6);
    }
    return {best, out};
  };
  const a = time(plain), b = time(instrumented);
  console.log(`\n## Asyncify's speed: the trace, seeds 1 and 2, 30,000 keys each, under node (best of 3)\n`);
  console.log(`without: ${ms(a.best)}; with: ${ms(b.best)} (${(b.best / a.best).toFixed(2)} times)` +
              (a.out === b.out ? '; the same hashes' : '; THE HASHES DIFFER'));
}

(async () => {
  const why = support.missing();
  if (why && !why.startsWith('RL_PAGE_SCREEN')) {
    console.error(`web_bench: ${why}`);
    process.exit(2);
  }
  sizes();
  const {server, url} = await support.serve(site);
  try {
    await firstFrames(url + 'rotaletterino.html');
    await keysToFrames(url + 'rotaletterino.html');
  } finally {
    server.close();
  }
  asyncifySpeed();
})();
