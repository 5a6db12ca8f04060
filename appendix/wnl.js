// The perpetual calendar: a month grid with lunar days, solar terms and
// festivals, and the full lunar reading of the chosen day.
(function () {
  'use strict';
  var FIRST_YEAR = 1901, LAST_YEAR = 2099;
  var WEEK = ['日', '一', '二', '三', '四', '五', '六'];
  var yearBox = document.getElementById('year');
  var monthBox = document.getElementById('month');
  var grid = document.querySelector('#grid tbody');
  var detail = document.getElementById('detail');
  var dateBox = document.getElementById('date');
  var chosen = null;

  for (var y = FIRST_YEAR; y <= LAST_YEAR; y++) yearBox.add(new Option(String(y), String(y)));
  for (var m = 1; m <= 12; m++) monthBox.add(new Option(String(m), String(m)));

  function pad(n) { return (n < 10 ? '0' : '') + n; }

  function lunarMonthName(lunar) {
    return lunar.getMonthInChinese() + '月';
  }

  function festivalsOf(solar, lunar) {
    return lunar.getFestivals().concat(solar.getFestivals());
  }

  // What each day cell of a month shows under the day: a festival, else a
  // solar term, else the lunar day (the month's name on its first day).  A
  // full lunar date costs a table of solar terms; a month needs only the
  // lunar months around it, and full dates for its first and last day (whose
  // tables hold every term of the month) and for the days of a term.
  function monthLabels(y, m, days) {
    var lunarMonths = LunarYear.fromYear(y).getMonths();
    var termDays = {};
    [1, days].forEach(function (d) {
      var table = Solar.fromYmd(y, m, d).getLunar().getJieQiTable();
      for (var key in table) {
        var t = table[key];
        if (t.getYear() === y && t.getMonth() === m) termDays[t.getDay()] = true;
      }
    });
    var labels = [];
    var k = 0;
    for (var day = 1; day <= days; day++) {
      var solar = Solar.fromYmd(y, m, day);
      var lm, offset;
      for (;; k++) {
        lm = lunarMonths[k];
        offset = solar.subtract(Solar.fromJulianDay(lm.getFirstJulianDay()));
        if (offset < lm.getDayCount()) break;
      }
      var month = lm.getMonth(), lunarDay = offset + 1;
      var fest = [];
      if (LunarUtil.FESTIVAL[month + '-' + lunarDay]) fest.push(LunarUtil.FESTIVAL[month + '-' + lunarDay]);
      var next = lunarMonths[k + 1];
      if (lunarDay === lm.getDayCount() && next && next.getYear() !== lm.getYear()) fest.push('除夕');
      fest = fest.concat(solar.getFestivals());
      var term = termDays[day] ? solar.getLunar().getJieQi() : '';
      if (fest.length) labels.push({ text: fest[0], cls: 'fest' });
      else if (term) labels.push({ text: term, cls: 'term' });
      else if (lunarDay === 1) labels.push({ text: (month < 0 ? '闰' : '') + LunarUtil.MONTH[Math.abs(month)] + '月', cls: '' });
      else labels.push({ text: LunarUtil.DAY[lunarDay], cls: '' });
    }
    return labels;
  }

  function describe(y, m, d) {
    var solar = Solar.fromYmd(y, m, d);
    var lunar = solar.getLunar();
    var lines = [];
    lines.push(y + '年' + m + '月' + d + '日　星期' + WEEK[solar.getWeek()]);
    lines.push('农历' + lunarMonthName(lunar) + lunar.getDayInChinese() + '　' +
               lunar.getYearInGanZhi() + '年　属' + lunar.getYearShengXiao());
    lines.push(lunar.getYearInGanZhi() + '年 ' + lunar.getMonthInGanZhi() + '月 ' + lunar.getDayInGanZhi() + '日');
    var term = lunar.getJieQi();
    var table = lunar.getJieQiTable();
    if (term) {
      lines.push('节气：' + term + '（' + table[term].toYmdHms().substring(11, 16) + '）');
    } else {
      var prev = lunar.getPrevJieQi(true), next = lunar.getNextJieQi(true);
      lines.push('节气：' + prev.getName() + '之后，' + next.getName() + '（' +
                 next.getSolar().getMonth() + '月' + next.getSolar().getDay() + '日）之前');
    }
    var fest = festivalsOf(solar, lunar);
    if (fest.length) lines.push('节日：' + fest.join('、'));
    return lines;
  }

  function choose(y, m, d) {
    chosen = { y: y, m: m, d: d };
    detail.innerHTML = '';
    describe(y, m, d).forEach(function (line) {
      var div = document.createElement('div');
      div.textContent = line;
      detail.appendChild(div);
    });
    dateBox.value = y + '-' + pad(m) + '-' + pad(d);
    Array.prototype.forEach.call(grid.querySelectorAll('td'), function (td) {
      td.classList.toggle('chosen', Number(td.dataset.day) === d);
    });
  }

  function showMonth(y, m, d) {
    yearBox.value = String(y);
    monthBox.value = String(m);
    grid.innerHTML = '';
    var first = Solar.fromYmd(y, m, 1).getWeek();
    var days = SolarUtil.getDaysOfMonth(y, m);
    var labels = monthLabels(y, m, days);
    var now = new Date();
    var row = grid.insertRow();
    for (var i = 0; i < first; i++) row.insertCell().className = 'other';
    for (var day = 1; day <= days; day++) {
      if (row.cells.length === 7) row = grid.insertRow();
      var solar = Solar.fromYmd(y, m, day);
      var label = labels[day - 1];
      var td = row.insertCell();
      td.dataset.day = String(day);
      var wk = solar.getWeek();
      if (wk === 0 || wk === 6) td.classList.add('weekend');
      if (y === now.getFullYear() && m === now.getMonth() + 1 && day === now.getDate()) td.classList.add('today');
      var big = document.createElement('span'); big.className = 'd'; big.textContent = String(day);
      var small = document.createElement('span'); small.className = 'l ' + label.cls; small.textContent = label.text;
      td.appendChild(big); td.appendChild(small);
      td.addEventListener('click', (function (dd) { return function () { choose(y, m, dd); }; })(day));
    }
    while (row.cells.length < 7) row.insertCell().className = 'other';
    choose(y, m, Math.min(d || 1, days));
  }

  function step(delta) {
    var y = Number(yearBox.value), m = Number(monthBox.value) + delta;
    if (m < 1) { m = 12; y--; }
    if (m > 12) { m = 1; y++; }
    if (y < FIRST_YEAR || y > LAST_YEAR) return;
    showMonth(y, m, chosen ? chosen.d : 1);
  }

  function showToday() {
    var now = new Date();
    var y = Math.min(Math.max(now.getFullYear(), FIRST_YEAR), LAST_YEAR);
    showMonth(y, now.getMonth() + 1, now.getDate());
  }

  // Shows a date given as "YYYY-MM-DD"; false for a date outside the calendar.
  window.showDate = function (text) {
    var parts = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(text);
    if (!parts) return false;
    var y = Number(parts[1]), m = Number(parts[2]), d = Number(parts[3]);
    if (y < FIRST_YEAR || y > LAST_YEAR || m < 1 || m > 12 || d < 1 || d > SolarUtil.getDaysOfMonth(y, m)) return false;
    showMonth(y, m, d);
    return true;
  };

  document.getElementById('prev').addEventListener('click', function () { step(-1); });
  document.getElementById('next').addEventListener('click', function () { step(1); });
  document.getElementById('today').addEventListener('click', showToday);
  yearBox.addEventListener('change', function () { step(0); });
  monthBox.addEventListener('change', function () { step(0); });
  dateBox.addEventListener('change', function () { window.showDate(dateBox.value); });
  showToday();
})();
