// The zodiac animal of a birth year or a birth date; the lunar year, and so
// the animal, changes at the Spring Festival.
(function () {
  'use strict';
  var FIRST_YEAR = 1901, LAST_YEAR = 2099;
  var BRANCHES = ['子', '丑', '寅', '卯', '辰', '巳', '午', '未', '申', '酉', '戌', '亥'];
  var ANIMALS = ['鼠', '牛', '虎', '兔', '龙', '蛇', '马', '羊', '猴', '鸡', '狗', '猪'];
  var answer = document.getElementById('answer');

  function say(text, isError) {
    answer.textContent = text;
    answer.classList.toggle('error', !!isError);
  }

  function springFestival(y) {
    return Lunar.fromYmd(y, 1, 1).getSolar();
  }

  // The animal of lunar year y (the one that starts in Gregorian year y).
  function animalOf(y) {
    return Lunar.fromYmd(y, 1, 1).getYearShengXiao();
  }

  window.zodiacOfYear = function (y) {
    y = Number(y);
    if (!Number.isInteger(y) || y < FIRST_YEAR || y > LAST_YEAR) {
      say('请输入 ' + FIRST_YEAR + ' 到 ' + LAST_YEAR + ' 之间的年份。', true);
      return '';
    }
    var animal = animalOf(y);
    var sf = springFestival(y);
    var lunar = Lunar.fromYmd(y, 1, 1);
    say(y + '年（' + lunar.getYearInGanZhi() + '年）属' + animal + '。这一年的春节是' +
        sf.getMonth() + '月' + sf.getDay() + '日，生在春节以前的属' + animalOf(y - 1) + '。');
    return animal;
  };

  window.zodiacOfDate = function (text) {
    var parts = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(text || '');
    var y = parts ? Number(parts[1]) : 0, m = parts ? Number(parts[2]) : 0, d = parts ? Number(parts[3]) : 0;
    if (!parts || y < FIRST_YEAR || y > LAST_YEAR || m < 1 || m > 12 || d < 1 || d > SolarUtil.getDaysOfMonth(y, m)) {
      say('请输入 ' + FIRST_YEAR + ' 年到 ' + LAST_YEAR + ' 年之间的日期。', true);
      return '';
    }
    var lunar = Solar.fromYmd(y, m, d).getLunar();
    var animal = lunar.getYearShengXiao();
    var sf = springFestival(y);
    var before = Solar.fromYmd(y, m, d).isBefore(sf);
    say(y + '年' + m + '月' + d + '日是农历' + lunar.getYearInGanZhi() + '年' + lunar.getMonthInChinese() + '月' +
        lunar.getDayInChinese() + '，属' + animal + '。' + (before ? '（在' + y + '年春节' + sf.getMonth() + '月' + sf.getDay() + '日以前）' : ''));
    return animal;
  };

  document.getElementById('byYear').addEventListener('click', function () {
    window.zodiacOfYear(document.getElementById('year').value);
  });
  document.getElementById('byDate').addEventListener('click', function () {
    window.zodiacOfDate(document.getElementById('date').value);
  });

  // Years of each animal from 1924 (a 子 year) on, over a span pupils need.
  var body = document.querySelector('#table tbody');
  for (var i = 0; i < 12; i++) {
    var years = [];
    for (var y = 1924 + i; y <= 2043; y += 12) years.push(y);
    var row = body.insertRow();
    [BRANCHES[i], ANIMALS[i], years.join('　')].forEach(function (v, col) {
      var cell = row.insertCell();
      cell.textContent = v;
      if (col < 2) cell.className = 'c';
    });
  }
  window.zodiacOfYear(new Date().getFullYear());
})();
