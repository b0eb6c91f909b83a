// What the measuring scripts share: their command line, the browser, and the
// processes' stat lines under /proc.
'use strict';
const fs = require('fs');

const args = process.argv.slice(2);
// The value after the option name, or fallback.
function option(name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}
const chromium = option('--chromium', process.env.CHROMIUM || '/usr/bin/chromium');

// Every process's /proc/PID/stat fields after its name (state, ppid, ...).
function processStats() {
  const stats = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    try { stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8'); } catch { continue; }
    stats.set(Number(name), stat.slice(stat.lastIndexOf(')') + 2).split(' '));
  }
  return stats;
}

module.exports = {args, option, chromium, processStats};
