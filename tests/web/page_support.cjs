// Support for driving the page in headless Chromium: a static server of the site, the browser,
// the screen the program should show (from page_screen on the scripted console), and the canvas
// read back from a screenshot cell by cell.
'use strict';
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const {decodePng} = require('./png.cjs');

const site = process.env.RL_WEB_SITE;
const pageScreen = process.env.RL_PAGE_SCREEN;
const chromium = process.env.RL_CHROMIUM || '/usr/bin/chromium';

// Why the page cannot be driven here, or nothing.
function missing() {
  if (!site || !fs.existsSync(path.join(site, 'rotaletterino.html'))) return 'RL_WEB_SITE names no built site';
  if (!pageScreen || !fs.existsSync(pageScreen)) return 'RL_PAGE_SCREEN names no page_screen.js';
  if (!fs.existsSync(chromium)) return `no Chromium at ${chromium} (sudo apt-get install chromium)`;
  try {
    require.resolve('puppeteer-core');
  } catch (e) {
    return 'puppeteer-core not found (scripts/test.sh installs it from npm; NODE_PATH names where)';
  }
  return '';
}

const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.css': 'text/css', '.ttf': 'font/ttf', '.txt': 'text/plain; charset=utf-8', '.svg': 'image/svg+xml',
               '.png': 'image/png', '.webmanifest': 'application/manifest+json'};

// Serves the site on a port of the loopback interface (any free one, or the one given: the same
// origin again); resolves to the server and its address.
function serve(dir, port = 0) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '');
    const file = path.join(dir, name);
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(port, '127.0.0.1', () => {
    resolve({server, url: `http://127.0.0.1:${server.address().port}/`});
  }));
}

function tempDir(prefix) {
  return fs.mkdtempSync(path.join(os.tmpdir(), prefix));
}

// A browser of its own: a fresh profile, nothing fetched from outside.
async function launch() {
  const puppeteer = require('puppeteer-core');
  const profile = tempDir('rl-chromium-');
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
           '--disable-background-networking', '--disable-component-update', '--disable-sync',
           `--user-data-dir=${profile}`],
  });
  return {browser, profile};
}

// The screen after these keys (names as page_screen takes them) in a folder holding files
// ({name: Buffer}); also the folder's files afterwards.
function expected(keys, files = {}) {
  const folder = tempDir('rl-expected-');
  try {
    for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(folder, name), bytes);
    const words = path.join(site, 'vocabolario.txt');
    const args = ['--no-experimental-fetch', pageScreen, '--folder', folder];
    if (fs.existsSync(words)) args.push('--words', words);
    const run = childProcess.spawnSync(process.execPath, args.concat(keys), {encoding: 'utf8'});
    if (run.status !== 0) throw new Error(`page_screen failed: ${run.stderr}`);
    const screen = JSON.parse(run.stdout);
    screen.files = {};
    for (const name of fs.readdirSync(folder)) screen.files[name] = fs.readFileSync(path.join(folder, name));
    return screen;
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

// The VGA's sixteen colours, in the PC's order.
const vga = [[0, 0, 0], [0, 0, 0xAA], [0, 0xAA, 0], [0, 0xAA, 0xAA], [0xAA, 0, 0], [0xAA, 0, 0xAA],
             [0xAA, 0x55, 0], [0xAA, 0xAA, 0xAA], [0x55, 0x55, 0x55], [0x55, 0x55, 0xFF], [0x55, 0xFF, 0x55],
             [0x55, 0xFF, 0xFF], [0xFF, 0x55, 0x55], [0xFF, 0x55, 0xFF], [0xFF, 0xFF, 0x55], [0xFF, 0xFF, 0xFF]];

// The canvas as a screenshot shows it: its size, its scale, whether that is a whole factor, and a
// reader of font pixels. At a whole factor every screen pixel of a font pixel's block must be one
// colour; at any other scale, every screen pixel wholly inside a font pixel must be: a crisp scale
// mixes colours only in the pixels that lie across two font pixels.
const anyColour = 'any';  // a font pixel with no screen pixel wholly inside it
async function shot(page, glyphs) {
  const canvas = await page.$('#screen');
  const png = decodePng(Buffer.from(await canvas.screenshot({type: 'png'})));
  const scale = png.width / (80 * glyphs.width);
  const scaleY = png.height / (25 * glyphs.height);
  return {
    png, scale,
    whole: Number.isInteger(scale) && png.height === scale * 25 * glyphs.height,
    // The colour of one font pixel (x, y in font pixels), or null when its inside is not even.
    at(x, y) {
      const left = Math.ceil(x * scale - 1e-9), right = Math.floor((x + 1) * scale + 1e-9);
      const top = Math.ceil(y * scaleY - 1e-9), bottom = Math.floor((y + 1) * scaleY + 1e-9);
      if (right <= left || bottom <= top) return anyColour;
      let colour = null;
      for (let py = top; py < bottom; py++) {
        for (let px = left; px < right; px++) {
          const i = (py * png.width + px) * 4;
          const c = [png.pixels[i], png.pixels[i + 1], png.pixels[i + 2]];
          if (colour && (c[0] !== colour[0] || c[1] !== colour[1] || c[2] !== colour[2])) return null;
          colour = c;
        }
      }
      return colour;
    },
  };
}

const same = (a, b) => a === anyColour || (a && b && a[0] === b[0] && a[1] === b[1] && a[2] === b[2]);

// What differs between the canvas and the program's screen, cell by cell: each pixel in the cell's
// foreground where its glyph has ink, in its background elsewhere. A blinking cell may be caught
// hidden, the cursor's cell with the cursor on or off.
function differences(picture, want, glyphs) {
  const out = [];
  const w = glyphs.width, h = glyphs.height;
  const [curRow, curCol, curShown, curBlock] = want.cursor;
  for (let r = 0; r < 25 && out.length < 20; r++) {
    for (let c = 0; c < 80; c++) {
      const [ch, fg, bg, blink] = want.cells[r * 80 + c];
      const cursorHere = curShown && r === Math.min(curRow, 25) - 1 && c === Math.min(curCol, 80) - 1;
      const looks = (inkOn, cursorFrom) => {
        for (let y = 0; y < h; y++) {
          const bits = glyphs.rows[ch * h + y];
          for (let x = 0; x < w; x++) {
            const ink = y >= cursorFrom || (inkOn && (bits >> x) & 1);
            if (!same(picture.at(c * w + x, r * h + y), vga[ink ? fg : bg])) return false;
          }
        }
        return true;
      };
      const cursorFrom = cursorHere ? (curBlock ? 0 : h / 2) : h;
      const ok = looks(true, h) || (blink && looks(false, h)) ||
                 (cursorHere && (looks(true, cursorFrom) || (blink && looks(false, cursorFrom))));
      if (!ok) {
        out.push(`row ${r + 1} col ${c + 1}: not '${String.fromCharCode(ch)}' (${ch}) ${fg} on ${bg}` +
                 (blink ? ' blinking' : '') + (cursorHere ? ' under the cursor' : ''));
      }
    }
  }
  return out;
}

// The text of one row (from 1) as the canvas shows it, each cell read as the glyph whose ink falls
// on one colour and whose background on another: what the program shows where no run of the
// program on the scripted console can say it (a failure of the browser's storage).
function rowText(picture, glyphs, row) {
  const w = glyphs.width, h = glyphs.height;
  let text = '';
  for (let c = 0; c < 80; c++) {
    let found = '?';
    for (let b = 32; b < 256 && found === '?'; b++) {
      let ink = null, paper = null, ok = true;
      for (let y = 0; y < h && ok; y++) {
        const bits = glyphs.rows[b * h + y];
        for (let x = 0; x < w && ok; x++) {
          const colour = picture.at(c * w + x, (row - 1) * h + y);
          if (colour === anyColour) continue;
          if (!colour) { ok = false; break; }
          if ((bits >> x) & 1) {
            ink = ink || colour;
            ok = same(ink, colour);
          } else {
            paper = paper || colour;
            ok = same(paper, colour);
          }
        }
      }
      // A blank and a full block are told apart by nothing but colours: a cell of one colour is a blank.
      if (ok && (b === 32 || (ink && paper && !same(ink, paper)))) found = String.fromCharCode(b);
    }
    text += found;
  }
  return text;
}

module.exports = {missing, rowText, serve, launch, expected, shot, differences, tempDir, site};
