// Fills in the Gregorian date of each festival for the chosen year.
(function () {
  'use strict';
  var WEEK = '日一二三四五六';
  var yearBox = document.getElementById('year');

  // Western Easter Sunday (the anonymous Gregorian computus).
  function easter(y) {
    var a = y % 19, b = Math.floor(y / 100), c = y % 100, d = Math.floor(b / 4), e = b % 4;
    var f = Math.floor((b + 8) / 25), g = Math.floor((b - f + 1) / 3);
    var h = (19 * a + b - d - g + 15) % 30, i = Math.floor(c / 4), k = c % 4;
    var l = (32 + 2 * e + 2 * i - h - k) % 7, m = Math.floor((a + 11 * h + 22 * l) / 451);
    var month = Math.floor((h + l - 7 * m + 114) / 31), day = (h + l - 7 * m + 114) % 31 + 1;
    return Solar.fromYmd(y, month, day);
  }
  window.easterOf = function (y) { return easter(y).toYmd(); };

  // The lunar date m-d whose Gregorian date falls in year y.
  function lunarInYear(y, m, d) {
    var s = Lunar.fromYmd(y, m, d).getSolar();
    if (s.getYear() !== y) s = Lunar.fromYmd(y - 1, m, d).getSolar();
    return s;
  }

  function dateOf(rule, y) {
    var p = rule.split(':'), args = (p[1] || '').split('-').map(Number);
    switch (p[0]) {
      case 'solar': return Solar.fromYmd(y, args[0], args[1]);
      case 'lunar': return lunarInYear(y, args[0], args[1]);
      case 'eve': return Lunar.fromYmd(y, 1, 1).getSolar().next(-1);
      case 'term': return Solar.fromYmd(y, 6, 1).getLunar().getJieQiTable()[p[1]];
      case 'nth': {
        var first = Solar.fromYmd(y, args[0], 1);
        var offset = (args[1] - first.getWeek() + 7) % 7;
        return first.next(offset + (args[2] - 1) * 7);
      }
      case 'easter': return easter(y);
    }
    return null;
  }

  window.showYear = function (y) {
    yearBox.value = String(y);
    Array.prototype.forEach.call(document.querySelectorAll('tr[data-rule]'), function (row) {
      var s = dateOf(row.dataset.rule, y);
      row.cells[2].textContent = s.getMonth() + '月' + s.getDay() + '日（星期' + WEEK.charAt(s.getWeek()) + '）';
    });
  };

  for (var y = 1901; y <= 2099; y++) yearBox.add(new Option(String(y), String(y)));
  yearBox.addEventListener('change', function () { window.showYear(Number(yearBox.value)); });
  window.showYear(Math.min(Math.max(new Date().getFullYear(), 1901), 2099));
})();
