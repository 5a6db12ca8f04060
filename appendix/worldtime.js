// Local times of the world's cities, their offsets from UTC and whether
// summer time is in force, all from the browser's own time-zone data.
(function () {
  'use strict';
  var CITIES = [
    ['北京', '中国', 'Asia/Shanghai'], ['香港', '中国', 'Asia/Hong_Kong'], ['台北', '中国', 'Asia/Taipei'],
    ['东京', '日本', 'Asia/Tokyo'], ['首尔', '韩国', 'Asia/Seoul'], ['平壤', '朝鲜', 'Asia/Pyongyang'],
    ['乌兰巴托', '蒙古', 'Asia/Ulaanbaatar'], ['河内', '越南', 'Asia/Ho_Chi_Minh'], ['曼谷', '泰国', 'Asia/Bangkok'],
    ['新加坡', '新加坡', 'Asia/Singapore'], ['吉隆坡', '马来西亚', 'Asia/Kuala_Lumpur'], ['雅加达', '印度尼西亚', 'Asia/Jakarta'],
    ['马尼拉', '菲律宾', 'Asia/Manila'], ['新德里', '印度', 'Asia/Kolkata'], ['加德满都', '尼泊尔', 'Asia/Kathmandu'],
    ['伊斯兰堡', '巴基斯坦', 'Asia/Karachi'], ['德黑兰', '伊朗', 'Asia/Tehran'], ['迪拜', '阿拉伯联合酋长国', 'Asia/Dubai'],
    ['利雅得', '沙特阿拉伯', 'Asia/Riyadh'], ['莫斯科', '俄罗斯', 'Europe/Moscow'], ['伊斯坦布尔', '土耳其', 'Europe/Istanbul'],
    ['开罗', '埃及', 'Africa/Cairo'], ['内罗毕', '肯尼亚', 'Africa/Nairobi'], ['约翰内斯堡', '南非', 'Africa/Johannesburg'],
    ['拉各斯', '尼日利亚', 'Africa/Lagos'], ['雅典', '希腊', 'Europe/Athens'], ['柏林', '德国', 'Europe/Berlin'],
    ['巴黎', '法国', 'Europe/Paris'], ['罗马', '意大利', 'Europe/Rome'], ['马德里', '西班牙', 'Europe/Madrid'],
    ['伦敦', '英国', 'Europe/London'], ['里斯本', '葡萄牙', 'Europe/Lisbon'], ['雷克雅未克', '冰岛', 'Atlantic/Reykjavik'],
    ['纽约', '美国', 'America/New_York'], ['芝加哥', '美国', 'America/Chicago'], ['丹佛', '美国', 'America/Denver'],
    ['洛杉矶', '美国', 'America/Los_Angeles'], ['安克雷奇', '美国', 'America/Anchorage'], ['檀香山', '美国', 'Pacific/Honolulu'],
    ['多伦多', '加拿大', 'America/Toronto'], ['温哥华', '加拿大', 'America/Vancouver'], ['墨西哥城', '墨西哥', 'America/Mexico_City'],
    ['哈瓦那', '古巴', 'America/Havana'], ['利马', '秘鲁', 'America/Lima'], ['圣地亚哥', '智利', 'America/Santiago'],
    ['布宜诺斯艾利斯', '阿根廷', 'America/Argentina/Buenos_Aires'], ['圣保罗', '巴西', 'America/Sao_Paulo'],
    ['悉尼', '澳大利亚', 'Australia/Sydney'], ['珀斯', '澳大利亚', 'Australia/Perth'], ['惠灵顿', '新西兰', 'Pacific/Auckland']
  ];
  var body = document.querySelector('#cities tbody');
  var nowLine = document.getElementById('now');

  // Minutes ahead of UTC in a zone at an instant, read from the zone's own
  // wall-clock time.
  function offsetMinutes(zone, when) {
    var parts = {};
    new Intl.DateTimeFormat('en-US', {
      timeZone: zone, hourCycle: 'h23', year: 'numeric', month: 'numeric', day: 'numeric',
      hour: 'numeric', minute: 'numeric', second: 'numeric'
    }).formatToParts(when).forEach(function (p) { parts[p.type] = Number(p.value); });
    var wall = Date.UTC(parts.year, parts.month - 1, parts.day, parts.hour, parts.minute, parts.second);
    return Math.round((wall - Math.floor(when.getTime() / 1000) * 1000) / 60000);
  }

  function offsetText(minutes) {
    if (minutes === 0) return 'UTC';
    var sign = minutes > 0 ? '+' : '−', m = Math.abs(minutes);
    return 'UTC' + sign + Math.floor(m / 60) + (m % 60 ? ':' + (m % 60 < 10 ? '0' : '') + (m % 60) : '');
  }

  // The standard offset is the smaller of mid-winter and mid-summer's, in
  // either hemisphere.
  function summerTime(zone, when) {
    var y = when.getUTCFullYear();
    var jan = offsetMinutes(zone, new Date(Date.UTC(y, 0, 15))), jul = offsetMinutes(zone, new Date(Date.UTC(y, 6, 15)));
    if (jan === jul) return '不实行';
    return offsetMinutes(zone, when) > Math.min(jan, jul) ? '正在实行' : '实行（现在不是）';
  }

  var timeFormats = {};
  function localTime(zone, when) {
    if (!timeFormats[zone]) {
      timeFormats[zone] = new Intl.DateTimeFormat('zh-CN', {
        timeZone: zone, hourCycle: 'h23', month: 'numeric', day: 'numeric', weekday: 'short',
        hour: '2-digit', minute: '2-digit', second: '2-digit'
      });
    }
    return timeFormats[zone].format(when);
  }

  var cells = CITIES.map(function (city) {
    var row = body.insertRow();
    row.dataset.city = city[0];
    var c = [];
    for (var i = 0; i < 5; i++) c.push(row.insertCell());
    c[0].textContent = city[0];
    c[1].textContent = city[1];
    c[2].className = 'c'; c[3].className = 'c';
    return c;
  });

  function refresh() {
    var when = new Date();
    nowLine.textContent = '协调世界时（UTC）' + new Intl.DateTimeFormat('zh-CN', {
      timeZone: 'UTC', hourCycle: 'h23', year: 'numeric', month: 'numeric', day: 'numeric',
      hour: '2-digit', minute: '2-digit', second: '2-digit'
    }).format(when);
    CITIES.forEach(function (city, i) {
      cells[i][2].textContent = localTime(city[2], when);
      cells[i][3].textContent = offsetText(offsetMinutes(city[2], when));
      cells[i][4].textContent = summerTime(city[2], when);
    });
  }

  // The offset shown for a city, e.g. "UTC+8" for 北京.
  window.offsetOf = function (cityName) {
    var row = body.querySelector('tr[data-city="' + cityName + '"]');
    return row ? row.cells[3].textContent : '';
  };

  refresh();
  setInterval(refresh, 1000);
})();
