// The sixty stem-branch pairs in order, with the years they name, and the
// twelve double hours.
(function () {
  'use strict';
  var STEMS = '甲乙丙丁戊己庚辛壬癸';
  var BRANCHES = '子丑寅卯辰巳午未申酉戌亥';

  // The pair of position n (1 to 60).
  function pair(n) {
    return STEMS.charAt((n - 1) % 10) + BRANCHES.charAt((n - 1) % 12);
  }
  window.ganzhiOfYear = function (y) {
    var n = ((y - 3) % 60 + 60) % 60;
    return pair(n === 0 ? 60 : n);
  };

  function years(n) {
    var list = [];
    for (var y = 1864 + n - 1; y <= 2043; y += 60) if (y >= 1900) list.push(y);
    return list.join('　');
  }

  var body = document.querySelector('#pairs tbody');
  for (var i = 1; i <= 30; i++) {
    var row = body.insertRow();
    [i, pair(i), years(i), i + 30, pair(i + 30), years(i + 30)].forEach(function (v, col) {
      var cell = row.insertCell();
      cell.textContent = String(v);
      if (col % 3 !== 2) cell.className = 'c';
    });
  }

  var hoursBody = document.querySelector('#hours tbody');
  for (var r = 0; r < 4; r++) {
    var hrow = hoursBody.insertRow();
    for (var k = 0; k < 3; k++) {
      var b = r * 3 + k;
      var start = (23 + b * 2) % 24;
      var cell1 = hrow.insertCell(); cell1.className = 'c'; cell1.textContent = BRANCHES.charAt(b) + '时';
      var cell2 = hrow.insertCell(); cell2.className = 'c'; cell2.textContent = start + '时至' + ((start + 2) % 24) + '时';
    }
  }
})();
