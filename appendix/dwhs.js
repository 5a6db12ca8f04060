// The unit converter: every unit of the chosen category shows the amount
// typed into any one of them, computed in decimal from exact factors.
(function () {
  'use strict';
  var D = Decimal.clone({ precision: 40 });
  var categoryBox = document.getElementById('category');
  var body = document.querySelector('#list tbody');

  function exact(text) {
    var parts = text.split('/');
    return parts.length === 2 ? new D(parts[0]).div(parts[1]) : new D(text);
  }

  function shown(value) {
    var text = value.toSignificantDigits(15).toString();
    return text.indexOf('e') >= 0 ? value.toSignificantDigits(15).toFixed() : text;
  }

  // Temperature: to and from degrees Celsius.
  var TO_CELSIUS = {
    '摄氏度': function (v) { return v; },
    '华氏度': function (v) { return v.minus(32).mul(5).div(9); },
    '开尔文': function (v) { return v.minus('273.15'); }
  };
  var FROM_CELSIUS = {
    '摄氏度': function (c) { return c; },
    '华氏度': function (c) { return c.mul(9).div(5).plus(32); },
    '开尔文': function (c) { return c.plus('273.15'); }
  };

  // Converts an amount of one unit of a category into another; decimal text.
  window.convertUnit = function (categoryName, fromUnit, amount, toUnit) {
    var table = UNIT_TABLES.filter(function (t) { return t.name === categoryName; })[0];
    var value = new D(amount);
    if (table.temperature) return shown(FROM_CELSIUS[toUnit](TO_CELSIUS[fromUnit](value)));
    function factor(name) { return exact(table.units.filter(function (u) { return u[0] === name; })[0][2]); }
    return shown(value.mul(factor(fromUnit)).div(factor(toUnit)));
  };

  function showCategory(index) {
    var table = UNIT_TABLES[index];
    body.innerHTML = '';
    var inputs = [];
    table.units.forEach(function (unit) {
      var row = body.insertRow();
      row.insertCell().textContent = unit[0] + (unit[1] ? '（' + unit[1] + '）' : '');
      var input = document.createElement('input');
      input.type = 'text';
      input.dataset.unit = unit[0];
      row.insertCell().appendChild(input);
      inputs.push(input);
    });
    inputs.forEach(function (input) {
      input.addEventListener('input', function () {
        var text = input.value.trim();
        var ok = /^-?(\d+\.?\d*|\.\d+)$/.test(text);
        inputs.forEach(function (other) {
          if (other !== input) other.value = ok ? window.convertUnit(table.name, input.dataset.unit, text, other.dataset.unit) : '';
        });
      });
    });
    // Start from one of the base unit (zero degrees for temperatures).
    var start = inputs[table.temperature ? 0 : table.units.map(function (u) { return u[2]; }).indexOf('1')];
    start.value = table.temperature ? '0' : '1';
    start.dispatchEvent(new Event('input'));
  }

  UNIT_TABLES.forEach(function (t, i) { categoryBox.add(new Option(t.name, String(i))); });
  categoryBox.addEventListener('change', function () { showCategory(Number(categoryBox.value)); });
  showCategory(0);
})();
