// Checks that an npm folder holds exactly the packages of a lockfile: what
// `npm ls` reports there, name and version, against the lock's entries, and
// no problem (missing, extraneous, invalid) that npm itself sees.
//   node scripts/check-npm-lock.js package-lock.json .cache/npm
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');

const [lockPath, npmDir] = process.argv.slice(2);
if (!lockPath || !npmDir) {
  console.error('usage: node check-npm-lock.js LOCKFILE NPM_DIR');
  process.exit(2);
}

const lock = JSON.parse(fs.readFileSync(lockPath, 'utf8'));
const locked = new Set();
for (const [path, entry] of Object.entries(lock.packages || {})) {
  if (path === '') continue;
  const name = path.slice(path.lastIndexOf('node_modules/') + 'node_modules/'.length);
  locked.add(`${name}@${entry.version}`);
}

let listing;
try {
  listing = execFileSync('npm', ['ls', '--all', '--json'], { cwd: npmDir, encoding: 'utf8', maxBuffer: 64 << 20 });
} catch (e) {
  // npm ls exits non-zero on problems but still prints its JSON.
  listing = e.stdout || '{}';
}
const tree = JSON.parse(listing);
const installed = new Set();
(function walk(deps) {
  for (const [name, node] of Object.entries(deps || {})) {
    if (node.version) installed.add(`${name}@${node.version}`);
    walk(node.dependencies);
  }
})(tree.dependencies);

const missing = [...locked].filter((p) => !installed.has(p)).sort();
const extra = [...installed].filter((p) => !locked.has(p)).sort();
const problems = tree.problems || [];
for (const p of missing) console.error(`check-npm-lock: locked but not installed: ${p}`);
for (const p of extra) console.error(`check-npm-lock: installed but not locked: ${p}`);
for (const p of problems) console.error(`check-npm-lock: npm ls: ${p}`);
if (missing.length || extra.length || problems.length) process.exit(1);
console.log(`check-npm-lock: ${installed.size} packages, exactly as locked`);
