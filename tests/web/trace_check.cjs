// The behaviour trace built for the web, run under node with its folder in emscripten's memory
// file system (the page's): every hash must equal the one recorded from the native build.
// Usage: node trace_check.cjs build-web/trace.js tools/trace_hashes.txt
'use strict';
const childProcess = require('node:child_process');
const fs = require('node:fs');

const [trace, hashesFile] = process.argv.slice(2);
const recorded = fs.readFileSync(hashesFile, 'utf8').split('\n')
    .filter(line => line.trim() && !line.startsWith('#'))
    .map(line => line.trim().split(/\s+/));
if (recorded.length === 0) {
  console.error(`trace_check: no hash in ${hashesFile}`);
  process.exit(2);
}
let differ = 0;
for (const [seed, keys, want] of recorded) {
  const run = childProcess.spawnSync(process.execPath, ['--no-experimental-fetch', trace, '--keys', keys, seed],
                                     {encoding: 'utf8'});
  const got = run.status === 0 ? run.stdout.trim().split(/\s+/)[2] : `failed: ${run.stderr}`;
  const same = got === want;
  if (!same) differ++;
  console.log(`${seed} ${keys} ${got} ${same ? 'same' : 'DIFFERS, recorded ' + want}`);
}
process.exit(differ ? 1 : 0);
