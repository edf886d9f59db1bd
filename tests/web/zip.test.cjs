// The page's zip writer (web/zip.js): an archive every unzip opens, each file's bytes and name as
// they were, the standard CRC-32.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const {makeZip, crc32} = require('../../web/zip.js');

test('CRC-32 gives the standard check value', () => {
  assert.strictEqual(crc32(Buffer.from('123456789')), 0xCBF43926);
  assert.strictEqual(crc32(new Uint8Array(0)), 0);
});

test('unzip finds every file whole, names in UTF-8, times kept to two seconds', t => {
  const files = [
    {name: 'prova.ana', bytes: Buffer.from('"ROMA"\r\n"AMOR"\r\n', 'latin1'), date: new Date(2026, 2, 21, 9, 30, 4)},
    {name: 'città.ana', bytes: Buffer.from([0x22, 0x8A, 0x00, 0xFF, 0x22, 0x0D, 0x0A]), date: new Date(2026, 0, 1)},
    {name: '093005.txt', bytes: Buffer.alloc(0), date: new Date(1975, 5, 1)},
  ];
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'rl-zip-'));
  t.after(() => fs.rmSync(dir, {recursive: true, force: true}));
  const archive = path.join(dir, 'cartella.zip');
  fs.writeFileSync(archive, makeZip(files));
  const check = childProcess.spawnSync('unzip', ['-t', archive], {encoding: 'utf8'});
  if (check.error) {
    t.skip('unzip not found (sudo apt-get install unzip)');
    return;
  }
  assert.strictEqual(check.status, 0, check.stdout + check.stderr);
  const out = path.join(dir, 'out');
  assert.strictEqual(childProcess.spawnSync('unzip', ['-q', archive, '-d', out]).status, 0);
  for (const f of files) assert.deepStrictEqual(fs.readFileSync(path.join(out, f.name)), f.bytes, f.name);
  assert.strictEqual(fs.statSync(path.join(out, 'prova.ana')).mtime.getTime(), new Date(2026, 2, 21, 9, 30, 4).getTime());
  // A date before 1980, which the format cannot hold, becomes its first day.
  assert.strictEqual(fs.statSync(path.join(out, '093005.txt')).mtime.getTime(), new Date(1980, 0, 1).getTime());
});
