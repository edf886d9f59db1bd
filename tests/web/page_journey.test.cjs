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

// Waits until the canvas shows what the program shows after the journey's keys: at a whole factor
// every block of a font pixel, at any other scale every screen pixel inside a font pixel.
async function shows(page, glyphs, journey, files) {
  const want = support.expected(journey, files);
  let diff = [];
  for (const deadline = Date.now() + 10000; Date.now() < deadline;) {
    const picture = await support.shot(page, glyphs);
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
    await browser.defaultBrowserContext().overridePermissions(url.replace(/\/$/, ''),
                                                              ['clipboard-read', 'clipboard-sanitized-write']);
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', e => errors.push(e.message));
    // 1440 wide: twice the screen's width, whatever the bar below it takes of the height.
    await page.setViewport({width: 1440, height: 1000, deviceScaleFactor: 1});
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
    assert.strictEqual((await support.shot(page, glyphs)).scale, 2, 'a 1440x1000 window shows the screen twice its size');

    await t.test('the screen fills the room: a whole factor where one fills it, crisply scaled above', async () => {
      const room = () => page.evaluate(() => {
        const area = document.getElementById('screen-area');
        return {width: area.clientWidth, height: area.clientHeight};
      });
      // A laptop's 1366x650 and a window a little wider than twice the screen.
      for (const [width, height, whole] of [[1366, 650, false], [1000, 700, false], [1460, 1000, true],
                                             [1800, 1400, false]]) {
        await page.setViewport({width, height, deviceScaleFactor: 1});
        await wait(300);
        const picture = await support.shot(page, glyphs);
        const space = await room();
        const label = `${width}x${height}: ${picture.png.width}x${picture.png.height} in ${space.width}x${space.height}`;
        assert.strictEqual(picture.whole, whole, label);
        if (whole) {
          assert.ok(picture.png.width * 1.04 >= space.width || picture.png.height * 1.04 >= space.height, label);
        } else {
          assert.ok(picture.scale > 1, label);
          assert.ok(Math.abs(picture.png.width - space.width) <= 1 || Math.abs(picture.png.height - space.height) <= 1,
                    `the screen does not fill the room: ${label}`);
        }
        // Crisp: every screen pixel inside a font pixel has that pixel's own colour.
        assert.deepStrictEqual(support.differences(picture, support.expected([]), glyphs), [], label);
      }
      await page.setViewport({width: 1440, height: 1000, deviceScaleFactor: 1});
      await wait(300);
    });

    await t.test('"(F1=HELP)" blinks, on and off about twice a second', async () => {
      // Row 25, column 43: the '(' in its blinking colours, read off the canvas in the page itself,
      // where no screenshot's own time blurs the moments.
      const states = await page.evaluate(async () => {
        const canvas = document.getElementById('screen');
        const context = canvas.getContext('2d');
        const scale = canvas.width / 720;
        const seen = [];
        for (const end = performance.now() + 1500; performance.now() < end;) {
          const data = context.getImageData(42 * 9 * scale, 24 * 16 * scale, 9 * scale, 16 * scale).data;
          const colours = new Set();
          for (let i = 0; i < data.length; i += 4) colours.add(data[i] + ',' + data[i + 1] + ',' + data[i + 2]);
          const shown = colours.size > 1;
          if (seen.length === 0 || seen[seen.length - 1].shown !== shown) seen.push({shown, at: performance.now()});
          await new Promise(resolve => setTimeout(resolve, 10));
        }
        return seen;
      });
      assert.ok(states.length >= 5, `${states.length - 1} changes in 1.5 s`);
      // The VGA's 16 frames of its 70 Hz text mode: 228 ms a phase.
      const gaps = states.slice(2).map((state, i) => Math.round(state.at - states[i + 1].at));
      assert.ok(gaps.every(g => g > 150 && g < 400), `phases of ${gaps} ms`);
    });

    await t.test('F1 is kept from the browser, a key the program has no use for is not', async () => {
      const prevented = async key => {
        await page.evaluate(() => {
          window.lastKeyKept = null;
          window.addEventListener('keydown', e => { window.lastKeyKept = e.defaultPrevented; }, {once: true});
        });
        await page.evaluate(k => window.dispatchEvent(new KeyboardEvent('keydown', {key: k, cancelable: true})), key);
        return page.evaluate(() => window.lastKeyKept);
      };
      assert.strictEqual(await prevented('Unidentified'), false);
      assert.strictEqual(await prevented('F1'), true);
      // The program had that F1: its help, and a key back.
      journey.push('F1');
      await shows(page, glyphs, journey);
      await press(page, journey, ['Escape']);
      await shows(page, glyphs, journey);
    });

    await t.test('the bar\'s buttons give F1 to F4 and INS, and leave the keyboard on the screen', async () => {
      const labels = await page.$$eval('#keys button', buttons => buttons.map(b => b.textContent + '=' + b.dataset.key));
      assert.deepStrictEqual(labels, ['F1=F1', 'F2=F2', 'F3=F3', 'F4=F4', 'INS=Insert']);
      await page.click('#keys button[data-key="F1"]');
      journey.push('F1');
      await shows(page, glyphs, journey);
      // The screen's keys, and its text, go to the box the screen gives them to.
      assert.strictEqual(await page.evaluate(() => document.activeElement.id), 'screen-text');
      await press(page, journey, ['Escape']);
      await shows(page, glyphs, journey);
    });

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

    const clipboard = () => page.evaluate(() => navigator.clipboard.readText());
    const message = () => page.$eval('#message', m => m.textContent);
    await t.test('CTRL+C copies the anagram just completed and the program goes on; the list is copied by its button', async () => {
      await page.evaluate(() => navigator.clipboard.writeText('prima'));
      await page.click('#copy-list');
      assert.strictEqual(await message(), 'La lista è vuota: non c\'è niente da copiare.');
      assert.strictEqual(await clipboard(), 'prima');
      await page.keyboard.down('Control');
      await page.keyboard.press('c');
      await page.keyboard.up('Control');
      await page.waitForFunction(() => /copiato/.test(document.getElementById('message').textContent));
      assert.strictEqual(await clipboard(), 'AMOR');
      assert.strictEqual(await message(), 'Anagramma copiato negli appunti: AMOR');
      await shows(page, glyphs, journey);
    });

    await press(page, journey, choose(journey, {}, 'Crea lista anagrammi'));
    await shows(page, glyphs, journey);
    await t.test('the list as its file holds it', async () => {
      await page.click('#copy-list');
      await page.waitForFunction(() => /Lista copiata/.test(document.getElementById('message').textContent));
      assert.strictEqual(await clipboard(), 'ROMA\nAMOR\n');
      assert.strictEqual(await message(), 'Lista copiata negli appunti: la frase e 1 anagramma.');
    });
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

    await t.test('Upload tells of many files in a few lines, and refuses a name the browser would not list', async () => {
      const files = support.tempDir('rl-uploads-');
      const names = ['.ana', 'buona.ana'];
      fs.writeFileSync(path.join(files, '.ana'), '"CASA"\r\n');
      fs.writeFileSync(path.join(files, 'buona.ana'), '"CASA"\r\n');
      for (let i = 0; i < 1000; i++) {
        const name = `nota${String(i).padStart(4, '0')}.txt`;
        fs.writeFileSync(path.join(files, name), 'x');
        names.push(name);
      }
      const before = await page.evaluate(() => document.getElementById('screen').width);
      await (await page.$('#upload-file')).uploadFile(...names.map(n => path.join(files, n)));
      await page.waitForFunction(() => /non caricati/.test(document.getElementById('message').textContent),
                                 {timeout: 120000});
      assert.strictEqual(await message(),
                         '1 file caricato. 1001 file non caricati: .ana: Il nome del file è vuoto !!; ' +
                         'nota0000.txt: Solo files di anagrammi (*.ANA) !; ' +
                         'nota0001.txt: Solo files di anagrammi (*.ANA) !; e altri 998');
      const bar = await page.$eval('#bar', b => b.getBoundingClientRect().height);
      assert.ok(bar < 150, `the bar is ${bar} px high`);
      assert.strictEqual(await page.evaluate(() => document.getElementById('screen').width), before,
                         'the screen keeps its size');
      const folder = await page.evaluate(() => Module.FS.readdir(Module.rlFolder));
      assert.ok(folder.includes('buona.ana') && !folder.includes('.ana'), folder.join(' '));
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

test('one tab at a time holds the folder; an upload shows on the start screen; CTRL+C never ends the program',
     async t => {
  const why = support.missing();
  if (why) {
    t.skip(why);
    return;
  }
  const {server, url} = await support.serve(support.site);
  const {browser, profile} = await support.launch();
  try {
    const first = await browser.newPage();
    await first.setViewport({width: 1440, height: 1000, deviceScaleFactor: 1});
    await first.goto(url + 'rotaletterino.html');
    const glyphs = await firstFrame(first);
    // A second tab would keep a copy of the folder of its own and write it back over the first's.
    const second = await browser.newPage();
    await second.goto(url + 'rotaletterino.html');
    await second.waitForFunction(() => /già aperto in un'altra scheda/.test(document.getElementById('message').textContent));
    await wait(500);
    assert.strictEqual(await second.evaluate(() => Module.rlFirstShow), undefined, 'the second tab waits');

    // What the first tab writes meanwhile is what the second finds when its turn comes. The start
    // screen said the folder held no anagram file: it says so no more.
    await first.bringToFront();
    await shows(first, glyphs, []);
    assert.match(support.expected([]).rows.join('\n'), /NON contiene alcun file/);
    const files = support.tempDir('rl-uploads-');
    fs.writeFileSync(path.join(files, 'primo.ana'), '"ROMA"\r\n');
    await (await first.$('#upload-file')).uploadFile(path.join(files, 'primo.ana'));
    await first.waitForFunction(() => /primo\.ana: caricato/.test(document.getElementById('message').textContent));
    fs.rmSync(files, {recursive: true, force: true});
    const uploaded = {'primo.ana': Buffer.from('"ROMA"\r\n')};
    await shows(first, glyphs, [], uploaded);

    // CTRL+C, a reflex to copy, copies: the program goes on, the phrase typed is kept.
    const journey = [];
    await press(first, journey, ['Enter', 'text:ciao']);
    await shows(first, glyphs, journey, uploaded);
    await first.keyboard.down('Control');
    await first.keyboard.press('c');
    await first.keyboard.up('Control');
    await first.waitForFunction(() => /Nessun anagramma scelto/.test(document.getElementById('message').textContent));
    await press(first, journey, ['text:x']);
    await shows(first, glyphs, journey, uploaded);
    assert.doesNotMatch(await first.$eval('#message', m => m.textContent), /terminato/);

    await first.close();
    await firstFrame(second);
    assert.strictEqual(await second.$eval('#message', m => m.textContent), '');
    assert.ok((await second.evaluate(() => Module.FS.readdir(Module.rlFolder))).includes('primo.ana'));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
});

test('accents typed by no key of their own (an input method, a composition) reach the phrase, folded',
     async t => {
  const why = support.missing();
  if (why) {
    t.skip(why);
    return;
  }
  const {server, url} = await support.serve(support.site);
  const {browser, profile} = await support.launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1440, height: 1000, deviceScaleFactor: 1});
    await page.goto(url + 'rotaletterino.html');
    const glyphs = await firstFrame(page);
    const client = await page.createCDPSession();
    const journey = [];
    await press(page, journey, ['Enter']);
    await shows(page, glyphs, journey);

    // What an input method or the system's character picker commits: text, with no key.
    await client.send('Input.insertText', {text: 'perché'});
    journey.push('text:perché');
    await shows(page, glyphs, journey);

    // A dead key's accent, composed and then committed: one letter, not one for each step.
    await press(page, journey, ["text: l'et"]);
    await client.send('Input.imeSetComposition', {text: '`', selectionStart: 1, selectionEnd: 1});
    await client.send('Input.imeSetComposition', {text: 'à', selectionStart: 1, selectionEnd: 1});
    await client.send('Input.insertText', {text: 'à'});
    journey.push('text:à');
    await shows(page, glyphs, journey);

    // After a button of the bar, text still goes to the screen; puppeteer types a letter no US key
    // has as text alone.
    await page.click('#copy-list');
    await press(page, journey, ['text: è così']);
    await shows(page, glyphs, journey);
    assert.strictEqual(await page.$eval('#screen-text', box => box.value), '', 'the box keeps nothing');

    await press(page, journey, ['Enter']);
    const screen = await shows(page, glyphs, journey);
    assert.strictEqual(screen.rows[11].trimEnd(), 'PERCHE LETA E COSI');
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
});

// The browser's storage full, as IndexedDB tells it: the transaction that saves the folder aborts
// with a QuotaExceededError.
function fakeFullStorage() {
  const put = IDBObjectStore.prototype.put;
  window.rlStorageFull = false;
  IDBObjectStore.prototype.put = function() {
    const request = put.apply(this, arguments);
    if (window.rlStorageFull) {
      const transaction = this.transaction;
      Object.defineProperty(transaction, 'error',
                            {get: () => new DOMException('The quota has been exceeded.', 'QuotaExceededError')});
      transaction.abort();
    }
    return request;
  };
}

test('a full browser storage: the append fails with "disco pieno", the file and the work are kept, ' +
     'the keys answered', async t => {
  const why = support.missing();
  if (why) {
    t.skip(why);
    return;
  }
  const {server, url} = await support.serve(support.site);
  const {browser, profile} = await support.launch();
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 1440, height: 1000, deviceScaleFactor: 1});
    await page.evaluateOnNewDocument(fakeFullStorage);
    await page.goto(url + 'rotaletterino.html');
    const glyphs = await firstFrame(page);
    const journey = [];
    await press(page, journey, ['Enter', 'text:roma', 'Enter']);
    await press(page, journey, choose(journey, {}, 'Salva la frase in un file'));
    await press(page, journey, ['text:prova', 'Enter']);
    await shows(page, glyphs, journey);
    await press(page, journey, ['Enter']);
    await press(page, journey, choose(journey, {}, 'Anagramma la frase'));
    await press(page, journey, ['text:amor']);
    const completed = await shows(page, glyphs, journey);
    const kept = () => page.evaluate(() => Array.from(Module.FS.readFile(Module.rlFolder + '/prova.ana')));
    const saved = await kept();
    assert.deepStrictEqual(Buffer.from(saved).toString('latin1'), '"ROMA"\r\n');

    await page.evaluate(() => { window.rlStorageFull = true; });
    const append = choose(journey, {}, 'Aggiungi alla lista e al file');
    for (const key of append) await page.keyboard.press(puppeteerName[key]);
    let row1 = '';
    for (const deadline = Date.now() + 10000; Date.now() < deadline && !/disco pieno/.test(row1); await wait(100)) {
      row1 = support.rowText(await support.shot(page, glyphs), glyphs, 1);
    }
    assert.match(row1, /ERRORE n\. *\d+ +!! disco pieno\. Premi un tasto/);
    assert.deepStrictEqual(await kept(), saved, 'the file in memory is as it was');

    // A key, and the completion screen is back with the work as it was; with room again, the
    // append goes through.
    await page.evaluate(() => { window.rlStorageFull = false; });
    await page.keyboard.press('Enter');
    await shows(page, glyphs, journey);
    await press(page, journey, append);
    const appended = await shows(page, glyphs, journey);
    assert.deepStrictEqual(Buffer.from(await kept()), appended.files['prova.ana']);
    assert.notDeepStrictEqual(appended.files['prova.ana'], completed.files['prova.ana']);

    // What the browser kept is what the program wrote.
    await page.reload();
    await firstFrame(page);
    assert.deepStrictEqual(Buffer.from(await kept()), appended.files['prova.ana']);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
});
