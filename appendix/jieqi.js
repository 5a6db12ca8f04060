// The 24 solar terms of a Gregorian year with their moments (Beijing time)
// and the fixed facts of each term.
(function () {
  'use strict';
  var FIRST_YEAR = 1901, LAST_YEAR = 2099;
  // In the order of a Gregorian year: name, ecliptic longitude of the sun.
  var TERMS = [
    ['小寒', 285], ['大寒', 300], ['立春', 315], ['雨水', 330], ['惊蛰', 345], ['春分', 0],
    ['清明', 15], ['谷雨', 30], ['立夏', 45], ['小满', 60], ['芒种', 75], ['夏至', 90],
    ['小暑', 105], ['大暑', 120], ['立秋', 135], ['处暑', 150], ['白露', 165], ['秋分', 180],
    ['寒露', 195], ['霜降', 210], ['立冬', 225], ['小雪', 240], ['大雪', 255], ['冬至', 270]
  ];
  var LATIN = { DA_XUE: '大雪', DONG_ZHI: '冬至', XIAO_HAN: '小寒', DA_HAN: '大寒',
                LI_CHUN: '立春', YU_SHUI: '雨水', JING_ZHE: '惊蛰' };
  var yearBox = document.getElementById('year');
  var body = document.querySelector('#terms tbody');

  // The moments of the year's terms by name. A lunar year's table runs from
  // the winter solstice before it into the next Gregorian year; two tables
  // cover every term of Gregorian year y.
  function momentsOf(y) {
    var found = {};
    [Solar.fromYmd(y, 3, 1), Solar.fromYmd(y, 12, 1)].forEach(function (s) {
      var table = s.getLunar().getJieQiTable();
      Object.keys(table).forEach(function (key) {
        var solar = table[key];
        if (solar.getYear() !== y) return;
        // The terms of the neighbouring years are keyed in Latin letters.
        found[LATIN[key] || key] = solar;
      });
    });
    return found;
  }

  window.showYear = function (y) {
    y = Math.min(Math.max(Number(y), FIRST_YEAR), LAST_YEAR);
    yearBox.value = String(y);
    var moments = momentsOf(y);
    body.innerHTML = '';
    TERMS.forEach(function (term, i) {
      var solar = moments[term[0]];
      var row = body.insertRow();
      var lunar = solar.getLunar();
      var text = solar.toYmdHms();
      [term[0], text.substring(0, 10), text.substring(11, 16),
       lunar.getMonthInChinese() + '月' + lunar.getDayInChinese(),
       term[1] + '°', i % 2 === 0 ? '节' : '中气'].forEach(function (value, col) {
        var cell = row.insertCell();
        cell.textContent = value;
        cell.className = 'c';
        if (col === 0) cell.dataset.term = term[0];
      });
    });
  };

  for (var y = FIRST_YEAR; y <= LAST_YEAR; y++) yearBox.add(new Option(String(y), String(y)));
  yearBox.addEventListener('change', function () { window.showYear(yearBox.value); });
  document.getElementById('prev').addEventListener('click', function () { window.showYear(Number(yearBox.value) - 1); });
  document.getElementById('next').addEventListener('click', function () { window.showYear(Number(yearBox.value) + 1); });
  window.showYear(new Date().getFullYear());
})();
