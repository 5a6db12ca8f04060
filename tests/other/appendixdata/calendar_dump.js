// Prints what the calendar pages compute, as JSON lines for check_calendar.py:
// every day's lunar date, and every solar term's moment (Beijing time).
'use strict';
const { Solar } = require(process.argv[2]);
const first = Number(process.argv[3]), last = Number(process.argv[4]);
const days = [];
const terms = [];
for (let y = first; y <= last; y++) {
  for (let m = 1; m <= 12; m++) {
    const n = new Date(Date.UTC(y, m, 0)).getUTCDate();
    for (let d = 1; d <= n; d++) {
      const l = Solar.fromYmd(y, m, d).getLunar();
      days.push([y, m, d, l.getYear(), l.getMonth(), l.getDay()]);
    }
  }
  const seen = new Set();
  for (const s of [Solar.fromYmd(y, 3, 1), Solar.fromYmd(y, 12, 1)]) {
    const table = s.getLunar().getJieQiTable();
    for (const key of Object.keys(table)) {
      const t = table[key].toYmdHms();
      if (table[key].getYear() === y && !seen.has(t)) { seen.add(t); terms.push(t); }
    }
  }
}
process.stdout.write(JSON.stringify({ days, terms }));
