// The page kept in the browser (web/service_worker.js) and installable as an app: after one visit
// it opens with the server stopped, on its start screen, with the file saved before, and plays
// (the vocabulary's words included), saying so in its bar; a new build is played on the next visit
// with the network and replaces the kept copy. The manifest's icons are the program's icon.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const support = require('./page_support.cjs');
const {decodePng} = require('./png.cjs');

const wait = ms => new Promise(resolve => setTimeout(resolve, ms));
const keyName = {Enter: 'Enter', Escape: 'Escape', Down: 'ArrowDown', F2: 'F2'};

async function press(page, journey, keys) {
  for (const key of keys) {
    if (key.startsWith('text:')) await page.keyboard.type(key.slice(5));
    else await page.keyboard.press(keyName[key]);
    journey.push(key);
  }
}

// Waits until the canvas shows what the program shows after the journey's keys.
async function shows(page, glyphs, journey, files) {
  const want = support.expected(journey, files);
  let diff = [];
  for (const deadline = Date.now() + 15000; Date.now() < deadline; await wait(100)) {
    diff = support.differences(await support.shot(page, glyphs), want, glyphs);
    if (diff.length === 0) return want;
  }
  assert.fail(`after ${JSON.stringify(journey)} the page differs from the program:\n${diff.join('\n')}\n` +
              `the program shows:\n${want.rows.join('|\n')}|`);
}

// The keys that move the menu now shown to the entry that starts with text, and ENTER.
function choose(journey, files, text) {
  const screen = support.expected(journey, files);
  const highlighted = screen.rows.findIndex((row, r) => screen.cells[r * 80 + 3][1] === 4 && screen.cells[r * 80 + 3][2] === 15);
  const target = screen.rows.findIndex(row => row.startsWith('   ' + text));
  assert.ok(highlighted >= 0 && target >= highlighted, `no entry '${text}':\n${screen.rows.join('\n')}`);
  return Array(target - highlighted).fill('Down').concat(['Enter']);
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.rlFirstShow, {timeout: 30000});
  return page.evaluate(() => ({width: Module.rlGlyphs.width, height: Module.rlGlyphs.height,
                               rows: Array.from(Module.rlGlyphs.rows)}));
}

// The first visit is over once the service worker has kept every file and serves the page.
async function kept(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 60000});
  return page.evaluate(async () => {
    const names = (await caches.keys()).filter(n => n.startsWith('rotaletterino-'));
    const cache = await caches.open(names[0]);
    return {names, files: (await cache.keys()).map(r => new URL(r.url).pathname.replace(/^\//, '')).sort()};
  });
}

const note = page => page.$eval('#kept-copy', e => (e.hidden ? '' : e.textContent));

async function stop(server) {
  const closed = new Promise(resolve => server.close(resolve));
  server.closeAllConnections();
  await closed;
}

test('after one visit the page opens with the server stopped: its start screen, the file saved before, ' +
     'the words of F2, and the bar saying it is the kept copy', async t => {
  const why = support.missing();
  if (why) {
    t.skip(why);
    return;
  }
  let {server, url} = await support.serve(support.site);
  const {browser, profile} = await support.launch();
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    await page.setViewport({width: 1440, height: 1000, deviceScaleFactor: 1});
    await page.goto(url + 'rotaletterino.html');
    const glyphs = await firstFrame(page);

    await t.test('the manifest: installable, standalone, in the VGA\'s colours, its icons the program\'s', async () => {
      const client = await page.createCDPSession();
      const {installabilityErrors} = await client.send('Page.getInstallabilityErrors');
      assert.deepStrictEqual(installabilityErrors, []);
      const manifest = JSON.parse(fs.readFileSync(path.join(support.site, 'rotaletterino.webmanifest'), 'utf8'));
      assert.strictEqual(manifest.name, 'ROTALETTERINO');
      assert.strictEqual(manifest.display, 'standalone');
      assert.strictEqual(manifest.start_url, 'rotaletterino.html');
      // Black behind the screen, the bar's blue.
      assert.deepStrictEqual([manifest.background_color, manifest.theme_color], ['#000000', '#0000AA']);
      // The SVG's rectangles, one a run of its 32 by 32 grid, are the colours of the PNGs' blocks.
      const svg = fs.readFileSync(path.join(support.site, 'icon.svg'), 'utf8');
      const rects = [...svg.matchAll(/<rect x="(\d+)" y="(\d+)" width="(\d+)" height="1" fill="#([0-9A-F]{6})"\/>/g)];
      assert.ok(rects.length > 50, `${rects.length} runs in icon.svg`);
      for (const icon of manifest.icons.filter(i => i.type === 'image/png')) {
        const png = decodePng(fs.readFileSync(path.join(support.site, icon.src)));
        assert.strictEqual(`${png.width}x${png.height}`, icon.sizes, icon.src);
        const block = png.width / 32;
        const colour = (x, y) => {
          const i = ((y * block + block / 2) * png.width + x * block + block / 2) * 4;
          return png.pixels[i + 3] === 0 ? null : Buffer.from(png.pixels.slice(i, i + 3)).toString('hex').toUpperCase();
        };
        const drawn = new Set();
        for (const [, x, y, width, fill] of rects) {
          for (let dx = 0; dx < Number(width); dx++) {
            assert.strictEqual(colour(Number(x) + dx, Number(y)), fill, `${icon.src} at ${Number(x) + dx},${y}`);
            drawn.add(`${Number(x) + dx},${y}`);
          }
        }
        for (let y = 0; y < 32; y++) {
          for (let x = 0; x < 32; x++) {
            if (!drawn.has(`${x},${y}`)) assert.strictEqual(colour(x, y), null, `${icon.src}: ${x},${y} is see-through`);
          }
        }
      }
    });

    const journey = [];
    await press(page, journey, ['Enter', 'text:roma', 'Enter']);
    await shows(page, glyphs, journey);
    await press(page, journey, choose(journey, {}, 'Salva la frase in un file'));
    await press(page, journey, ['text:prova', 'Enter']);
    const saved = await shows(page, glyphs, journey);
    assert.deepStrictEqual(Object.keys(saved.files), ['prova.ana']);
    const keptCopy = await kept(page);
    // The service worker itself the browser keeps as its own.
    const served = fs.readdirSync(support.site).filter(f => f !== 'service_worker.js').sort();
    assert.deepStrictEqual(keptCopy.files, served, 'every file of the site is kept');
    assert.strictEqual(await note(page), '', 'from the network, the bar says nothing of a kept copy');

    await stop(server);
    await page.reload();
    const again = [];
    await firstFrame(page);
    await shows(page, glyphs, again, saved.files);
    await page.waitForFunction(() => !document.getElementById('kept-copy').hidden, {timeout: 10000});
    assert.strictEqual(await note(page), 'Senza rete: copia conservata nel browser');
    // The file saved before, loaded; its phrase on the workbench; F2's words from the kept vocabulary.
    await press(page, again, choose(again, saved.files, 'Carica un file'));
    await press(page, again, ['text:prova', 'Enter']);
    await shows(page, glyphs, again, saved.files);
    await press(page, again, choose(again, saved.files, 'Anagramma la frase'));
    await shows(page, glyphs, again, saved.files);
    await press(page, again, ['F2']);
    const hints = await shows(page, glyphs, again, saved.files);
    assert.ok(hints.rows.some(row => row.trim() === 'AMOR'), `F2 shows no AMOR:\n${hints.rows.join('\n')}`);
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
    if (server.listening) await stop(server);
    fs.rmSync(profile, {recursive: true, force: true});
  }
});

test('a new build is played on the next visit with the network, and becomes the kept copy', async t => {
  const why = support.missing();
  if (why) {
    t.skip(why);
    return;
  }
  // A site of the test's own, which a new build then changes.
  const site = support.tempDir('rl-site-');
  for (const f of fs.readdirSync(support.site)) fs.copyFileSync(path.join(support.site, f), path.join(site, f));
  let {server, url} = await support.serve(site);
  const port = server.address().port;
  const {browser, profile} = await support.launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1440, height: 1000, deviceScaleFactor: 1});
    await page.goto(url + 'rotaletterino.html');
    await firstFrame(page);
    const first = await kept(page);
    assert.strictEqual(first.names.length, 1);

    // The new build: a page that tells itself apart, and its service worker named for it.
    await stop(server);
    const html = path.join(site, 'rotaletterino.html');
    fs.writeFileSync(html, fs.readFileSync(html, 'utf8').replace('<head>', '<head>\n<meta name="rl-build" content="nuova">'));
    const worker = path.join(site, 'service_worker.js');
    const oldBuild = first.names[0].slice('rotaletterino-'.length);
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(`'${oldBuild}'`, '\'nuova\''));
    ({server} = await support.serve(site, port));

    const build = () => page.evaluate(() => {
      const meta = document.querySelector('meta[name="rl-build"]');
      return meta ? meta.content : 'vecchia';
    });
    await page.reload();
    await firstFrame(page);
    assert.strictEqual(await build(), 'nuova', 'with the network, the new build is the one played');
    assert.strictEqual(await note(page), '');
    await page.waitForFunction(async () => {
      const names = (await caches.keys()).filter(n => n.startsWith('rotaletterino-'));
      return names.length === 1 && names[0] === 'rotaletterino-nuova' && navigator.serviceWorker.controller &&
             navigator.serviceWorker.controller.scriptURL.endsWith('service_worker.js');
    }, {timeout: 60000});

    await stop(server);
    await page.reload();
    await firstFrame(page);
    assert.strictEqual(await build(), 'nuova', 'the kept copy is the new build');
    await page.waitForFunction(() => !document.getElementById('kept-copy').hidden, {timeout: 10000});
  } finally {
    await browser.close();
    if (server.listening) await stop(server);
    fs.rmSync(profile, {recursive: true, force: true});
    fs.rmSync(site, {recursive: true, force: true});
  }
});
