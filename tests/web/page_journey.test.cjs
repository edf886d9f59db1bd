// The page in headless Chromium: keys typed as a person types them, each screen of a journey read
// back from a screenshot and compared cell by cell, colour by colour with the program on the
// scripted console; a save kept in the browser across a reload and loaded back; the Download's
// bytes; the Upload's checks.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const support = require('./page_support.cjs');

const wait = ms => new Promise(resolve => setTimeout(resolve, ms));

// The keys page_screen takes, as puppeteer presses them.
const puppeteerName = {Enter: 'Enter', Escape: 'Escape', Down: 'ArrowDown', Up: 'ArrowUp', F1: 'F1', F2: 'F2',
                       Backspace: 'Backspace'};

async function press(page, journey, keys) {
  for (const key of keys) {
    if (key.startsWith('text:')) await page.keyboard.type(key.slice(5));
    else await page.keyboard.press(puppeteerName[key]);
    journey.push(key);
  }
}

// Waits until the canvas shows what the program shows after the journey's keys.
async function shows(page, glyphs, journey, files) {
  const want = support.expected(journey, files);
  let diff = [];
  for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
    const picture = await support.shot(page, glyphs);
    assert.ok(picture.whole, `the canvas is not a whole multiple of the font: ${picture.png.width}x${picture.png.height}`);
    diff = support.differences(picture, want, glyphs);
    if (diff.length === 0) return want;
    await wait(100);
  }
  assert.fail(`after ${JSON.stringify(journey)} the page differs from the program:\n${diff.join('\n')}\n` +
              `the program shows:\n${want.rows.join('|\n')}|`);
}

// The keys that move the menu now shown to the entry that starts with text, and ENTER.
function choose(journey, files, text) {
  const screen = support.expected(journey, files);
  const rowOf = predicate => screen.rows.findIndex(predicate);
  const highlighted = rowOf((row, r) => screen.cells[r * 80 + 3][1] === 4 && screen.cells[r * 80 + 3][2] === 15);
  const target = rowOf(row => row.startsWith('   ' + text));
  assert.ok(highlighted >= 0 && target >= highlighted, `no entry '${text}' below the chosen one:\n${screen.rows.join('\n')}`);
  return Array(target - highlighted).fill('Down').concat(['Enter']);
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.rlFirstShow, {timeout: 20000});
  return page.evaluate(() => ({width: Module.rlGlyphs.width, height: Module.rlGlyphs.height,
                               rows: Array.from(Module.rlGlyphs.rows)}));
}

async function download(page, client, dir, choice) {
  for (const f of fs.readdirSync(dir)) fs.rmSync(path.join(dir, f));
  await page.evaluate(() => document.getElementById('download-what').focus());
  await page.select('#download-what', choice);
  await page.click('#download');
  for (const deadline = Date.now() + 10000; Date.now() < deadline; await wait(100)) {
    const done = fs.readdirSync(dir).filter(f => !f.endsWith('.crdownload'));
    if (done.length === 1) return {name: done[0], bytes: fs.readFileSync(path.join(dir, done[0]))};
  }
  assert.fail(`no download of ${choice || 'the whole folder'}`);
}

test('the page: a phrase, word hints, an anagram saved, the page reloaded, the file loaded back, ' +
     'downloaded and uploaded', async t => {
  const why = support.missing();
  if (why) {
    t.skip(why);
    return;
  }
  const {server, url} = await support.serve(support.site);
  const {browser, profile} = await support.launch();
  const downloads = support.tempDir('rl-downloads-');
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    await page.setViewport({width: 1600, height: 900, deviceScaleFactor: 1});
    const client = await page.createCDPSession();
    await client.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await page.goto(url + 'rotaletterino.html');
    const glyphs = await firstFrame(page);

    await t.test('the font: the VGA\'s 9 by 16 cells, every glyph drawn', () => {
      assert.deepStrictEqual([glyphs.width, glyphs.height], [9, 16]);
      const glyph = b => glyphs.rows.slice(b * 16, b * 16 + 16);
      // The full block fills the cell; the box-drawing blocks reach into the ninth column.
      assert.deepStrictEqual(glyph(0xDB), Array(16).fill(0x1FF));
      assert.deepStrictEqual(glyph(0x20), Array(16).fill(0));
      assert.notDeepStrictEqual(glyph(0x41), glyph(0x42));
      const distinct = new Set(Array.from({length: 256}, (_, b) => glyph(b).join(',')));
      assert.ok(distinct.size > 240, `only ${distinct.size} different glyphs`);
    });

    const journey = [];
    await shows(page, glyphs, journey);
    assert.strictEqual(await page.title(), 'ROTALETTERINO V 1.4');
    const picture = await support.shot(page, glyphs);
    assert.strictEqual(picture.scale, 2, 'a 1600x900 window shows the 720x400 screen twice its size');

    await press(page, journey, ['Enter']);
    await shows(page, glyphs, journey);
    await press(page, journey, ['text:roma', 'Enter']);
    await shows(page, glyphs, journey);
    await press(page, journey, choose(journey, {}, 'Anagramma la frase'));
    await shows(page, glyphs, journey);
    // F2: the word list beside the page, fetched now.
    await press(page, journey, ['F2']);
    await shows(page, glyphs, journey);
    await press(page, journey, ['Escape']);
    await shows(page, glyphs, journey);
    await press(page, journey, ['text:amor']);
    await shows(page, glyphs, journey);
    await press(page, journey, choose(journey, {}, 'Crea lista anagrammi'));
    await shows(page, glyphs, journey);
    await press(page, journey, ['text:x']);
    await shows(page, glyphs, journey);
    await press(page, journey, choose(journey, {}, 'Salva la lista in un file'));
    await shows(page, glyphs, journey);
    await press(page, journey, ['text:prova', 'Enter']);
    const saved = await shows(page, glyphs, journey);
    assert.deepStrictEqual(Object.keys(saved.files), ['prova.ana']);

    await t.test('Download gives the file\'s bytes, and the whole folder in a zip', async () => {
      const one = await download(page, client, downloads, 'prova.ana');
      assert.strictEqual(one.name, 'prova.ana');
      assert.strictEqual(one.bytes.toString('latin1'), '"ROMA"\r\n"AMOR"\r\n');
      assert.deepStrictEqual(one.bytes, saved.files['prova.ana']);
      const all = await download(page, client, downloads, '');
      assert.strictEqual(all.name, 'rotaletterino.zip');
      const unzip = childProcess.spawnSync('unzip', ['-p', path.join(downloads, all.name), 'prova.ana']);
      if (unzip.error) {
        t.diagnostic('unzip not found: the archive\'s content is not checked');
      } else {
        assert.strictEqual(unzip.status, 0, String(unzip.stderr));
        assert.deepStrictEqual(unzip.stdout, one.bytes);
      }
    });

    // A reload starts the program again on the folder the browser kept.
    await page.reload();
    await firstFrame(page);
    const again = [];
    await shows(page, glyphs, again, saved.files);
    await press(page, again, choose(again, saved.files, 'Carica un file'));
    await shows(page, glyphs, again, saved.files);
    await press(page, again, ['text:prova', 'Enter']);
    await shows(page, glyphs, again, saved.files);

    await t.test('Upload refuses a bad file with the load\'s words and takes a good one', async () => {
      const files = support.tempDir('rl-uploads-');
      fs.writeFileSync(path.join(files, 'vuoto.ana'), '');
      fs.writeFileSync(path.join(files, 'lista.ana'), '"CASA"\r\n"SACA"\r\n');
      const input = await page.$('#upload-file');
      await input.uploadFile(path.join(files, 'vuoto.ana'), path.join(files, 'lista.ana'));
      await page.waitForFunction(() => /lista\.ana: /.test(document.getElementById('message').textContent));
      assert.strictEqual(await page.$eval('#message', m => m.textContent),
                         'vuoto.ana: Il file è vuoto !! \u2014 lista.ana: caricato');
      const kept = await page.evaluate(() => Array.from(Module.FS.readFile(Module.rlFolder + '/lista.ana')));
      assert.deepStrictEqual(Buffer.from(kept), fs.readFileSync(path.join(files, 'lista.ana')));
      assert.ok(!(await page.evaluate(() => Module.FS.readdir(Module.rlFolder))).includes('vuoto.ana'));
      fs.rmSync(files, {recursive: true, force: true});
    });
    assert.deepStrictEqual(errors, []);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
    fs.rmSync(downloads, {recursive: true, force: true});
  }
});
