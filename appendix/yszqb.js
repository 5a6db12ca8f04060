// The periodic table laid out by period and group, and the list of names.
(function () {
  'use strict';
  var NOBLE = [2, 10, 18, 36, 54, 86, 118];
  var NONMETALS = [1, 6, 7, 8, 9, 15, 16, 17, 34, 35, 53];
  var SEMIMETALS = [5, 14, 32, 33, 51, 52, 85];

  // Period and group of an element (group 0 for the lanthanides and
  // actinides, which sit in a row of their own).
  function place(z) {
    var ends = [2, 10, 18, 36, 54, 86, 118];
    var period = 1;
    while (z > ends[period - 1]) period++;
    var start = period === 1 ? 1 : ends[period - 2] + 1;
    var pos = z - start + 1;
    var group;
    if (period === 1) group = z === 1 ? 1 : 18;
    else if (period <= 3) group = pos <= 2 ? pos : pos + 10;
    else if (period <= 5) group = pos;
    else if (pos <= 2) group = pos;
    else if (pos <= 17) group = 0;
    else group = pos - 14;
    return { period: period, group: group };
  }
  window.elementPlace = place;

  function kind(z) {
    if ((z >= 57 && z <= 71)) return 'lanth';
    if ((z >= 89 && z <= 103)) return 'actin';
    if (NOBLE.indexOf(z) >= 0) return 'noble';
    if (NONMETALS.indexOf(z) >= 0 || SEMIMETALS.indexOf(z) >= 0) return 'nonmetal';
    return 'metal';
  }

  var chosen = document.getElementById('chosen');
  function choose(e) {
    var p = place(e[0]);
    chosen.textContent = e[0] + ' 号元素：' + e[2] + '（' + e[1] + '，' + e[3] + '），第 ' + p.period + ' 周期' +
      (e[0] >= 57 && e[0] <= 71 ? '，镧系' : e[0] >= 89 && e[0] <= 103 ? '，锕系' : '，第 ' + p.group + ' 族');
  }

  function cellFor(td, e) {
    td.className = 'el ' + kind(e[0]);
    td.dataset.z = String(e[0]);
    [['z', e[0]], ['s', e[1]], ['n', e[2]]].forEach(function (part) {
      var span = document.createElement('span');
      span.className = part[0];
      span.textContent = String(part[1]);
      td.appendChild(span);
    });
    td.addEventListener('click', function () { choose(e); });
  }

  var body = document.querySelector('#table tbody');
  var head = body.insertRow();
  head.insertCell().className = 'empty';
  for (var g = 1; g <= 18; g++) {
    var th = document.createElement('th');
    th.textContent = String(g);
    head.appendChild(th);
  }
  var rows = {};
  for (var period = 1; period <= 9; period++) {
    var row = body.insertRow();
    var label = row.insertCell();
    label.className = 'empty';
    label.textContent = period <= 7 ? String(period) : '';
    for (var c = 1; c <= 18; c++) row.insertCell().className = 'empty';
    rows[period] = row;
  }
  ELEMENTS.forEach(function (e) {
    var z = e[0], p = place(z);
    if (p.group > 0) cellFor(rows[p.period].cells[p.group], e);
    else cellFor(rows[p.period === 6 ? 8 : 9].cells[z - (p.period === 6 ? 57 : 89) + 3], e);
  });
  [[6, '57–71<br>镧系', 'lanth'], [7, '89–103<br>锕系', 'actin']].forEach(function (series) {
    var cell = rows[series[0]].cells[3];
    cell.className = series[2];
    cell.innerHTML = series[1];
  });
  rows[8].cells[0].textContent = '镧系';
  rows[9].cells[0].textContent = '锕系';

  var list = document.querySelector('#list tbody');
  ELEMENTS.forEach(function (e) {
    var p = place(e[0]);
    var r = list.insertRow();
    r.dataset.z = String(e[0]);
    var groupText = e[0] >= 57 && e[0] <= 71 ? '3（镧系）' : e[0] >= 89 && e[0] <= 103 ? '3（锕系）' : String(p.group);
    [e[0], e[1], e[2], e[3], p.period, groupText].forEach(function (v, col) {
      var cell = r.insertCell();
      cell.textContent = String(v);
      if (col !== 3) cell.className = 'c';
    });
  });
})();
