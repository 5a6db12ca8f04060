// A calculator that works in decimal: the expression is read with the usual
// precedence and evaluated exactly, as fractions, so 0.1 + 0.2 is 0.3 and
// 1 ÷ 3 × 3 is 1; only the result is rounded, to the 20 significant digits
// shown.  Numbers too long for exact work fall back to decimal.js with 20
// guard digits beyond those shown.
(function () {
  'use strict';
  var SHOWN_DIGITS = 20;
  var Shown = Decimal.clone({ precision: SHOWN_DIGITS, rounding: Decimal.ROUND_HALF_UP });
  var Guarded = Decimal.clone({ precision: 2 * SHOWN_DIGITS, rounding: Decimal.ROUND_HALF_UP });
  // Deeper nesting (brackets, signs) than this is refused before the
  // script's own stack runs out.
  var MAX_NESTING = 500;
  // Fractions whose numerator or denominator grows past this many bits are
  // left to the guarded decimals: exact work on them would get slow.
  var MAX_EXACT_BITS = 4000;
  var exprBox = document.getElementById('expr');
  var out = document.getElementById('out');

  function CalcError(message) { this.message = message; }
  function TooLongForExact() {}

  // Tokens: numbers, + − × ÷ % ( ); the ASCII forms * / - are accepted too.
  function tokenize(text) {
    var tokens = [], i = 0;
    text = text.replace(/\s+/g, '').replace(/\*/g, '×').replace(/\//g, '÷').replace(/-/g, '−')
               .replace(/（/g, '(').replace(/）/g, ')').replace(/＋/g, '+');
    while (i < text.length) {
      var num = /^(\d+\.?\d*|\.\d+)/.exec(text.substring(i));
      if (num) { tokens.push({ num: num[1] }); i += num[1].length; continue; }
      var c = text.charAt(i);
      if ('+−×÷%()'.indexOf(c) < 0) throw new CalcError('算式里有不能计算的符号“' + c + '”');
      tokens.push({ op: c });
      i++;
    }
    return tokens;
  }

  // Exact arithmetic on fractions n/d (BigInt, d > 0, in lowest terms).
  function gcd(a, b) {
    if (a < 0n) a = -a;
    while (b !== 0n) { var t = a % b; a = b; b = t; }
    return a;
  }
  function fraction(n, d) {
    if (d < 0n) { n = -n; d = -d; }
    var g = gcd(n, d);
    if (g !== 1n) { n /= g; d /= g; }
    if ((n < 0n ? -n : n).toString(16).length * 4 > MAX_EXACT_BITS || d.toString(16).length * 4 > MAX_EXACT_BITS)
      throw new TooLongForExact();
    return { n: n, d: d };
  }
  var exact = {
    number: function (digits) {
      var point = digits.indexOf('.');
      if (point < 0) return fraction(BigInt(digits), 1n);
      var decimals = digits.length - point - 1;
      return fraction(BigInt((digits.substring(0, point) + digits.substring(point + 1)) || '0'), 10n ** BigInt(decimals));
    },
    plus: function (a, b) { return fraction(a.n * b.d + b.n * a.d, a.d * b.d); },
    minus: function (a, b) { return fraction(a.n * b.d - b.n * a.d, a.d * b.d); },
    times: function (a, b) { return fraction(a.n * b.n, a.d * b.d); },
    dividedBy: function (a, b) { return fraction(a.n * b.d, a.d * b.n); },
    negated: function (a) { return { n: -a.n, d: a.d }; },
    isZero: function (a) { return a.n === 0n; },
    // Correctly rounded to the shown digits: one decimal division of the exact parts.
    shown: function (a) { return new Shown(a.n.toString()).div(new Shown(a.d.toString())); }
  };
  var guarded = {
    number: function (digits) { return new Guarded(digits); },
    plus: function (a, b) { return a.plus(b); },
    minus: function (a, b) { return a.minus(b); },
    times: function (a, b) { return a.mul(b); },
    dividedBy: function (a, b) { return a.div(b); },
    negated: function (a) { return a.neg(); },
    isZero: function (a) { return a.isZero(); },
    shown: function (a) { return a.toSignificantDigits(SHOWN_DIGITS, Decimal.ROUND_HALF_UP); }
  };

  // Recursive descent: sum := term (('+'|'−') term)*; term := unary (('×'|'÷') unary)*;
  // unary := ('−'|'+') unary | postfix; postfix := primary '%'*; primary := number | '(' sum ')'.
  function evaluate(tokens, arith) {
    var pos = 0, depth = 0;
    var hundred = arith.number('100');
    function peek() { return tokens[pos] && tokens[pos].op; }
    function nested(inner) {
      if (++depth > MAX_NESTING) throw new CalcError('算式的括号或正负号套得太多，无法计算');
      var v = inner();
      depth--;
      return v;
    }
    function primary() {
      var t = tokens[pos];
      if (!t) throw new CalcError('算式不完整');
      if (t.num) { pos++; return arith.number(t.num); }
      if (t.op === '(') {
        pos++;
        var v = nested(sum);
        if (peek() !== ')') throw new CalcError('缺少右括号“)”');
        pos++;
        return v;
      }
      throw new CalcError('“' + t.op + '”的位置不对');
    }
    function postfix() {
      var v = primary();
      while (peek() === '%') { pos++; v = arith.dividedBy(v, hundred); }
      return v;
    }
    function unary() {
      if (peek() === '−') { pos++; return arith.negated(nested(unary)); }
      if (peek() === '+') { pos++; return nested(unary); }
      return postfix();
    }
    function term() {
      var v = unary();
      while (peek() === '×' || peek() === '÷') {
        var op = tokens[pos++].op, r = unary();
        if (op === '×') v = arith.times(v, r);
        else {
          if (arith.isZero(r)) throw new CalcError('除数不能为零');
          v = arith.dividedBy(v, r);
        }
      }
      return v;
    }
    function sum() {
      var v = term();
      while (peek() === '+' || peek() === '−') {
        var op = tokens[pos++].op, r = term();
        v = op === '+' ? arith.plus(v, r) : arith.minus(v, r);
      }
      return v;
    }
    var value = sum();
    if (pos < tokens.length) throw new CalcError(tokens[pos].op === ')' ? '多了右括号“)”' : '算式不完整');
    return arith.shown(value);
  }

  function valueOf(tokens) {
    try {
      return evaluate(tokens, exact);
    } catch (e) {
      if (!(e instanceof TooLongForExact)) throw e;
      return evaluate(tokens, guarded);
    }
  }

  function format(value) {
    var text = value.toString();
    if (/e/.test(text)) return text.replace('e+', '×10^').replace('e', '×10^');
    return text.replace(/-/g, '−');
  }

  function show(text, isError) {
    out.textContent = text;
    out.classList.toggle('error', isError);
  }

  // Evaluates an expression; the result as shown, or an error message.  The
  // previous result never stays beside an expression it does not belong to.
  window.calculate = function (text) {
    try {
      if (!/\S/.test(text)) {
        show('', false);
        return '';
      }
      var result = format(valueOf(tokenize(text)));
      show(result, false);
      return result;
    } catch (e) {
      var message = e instanceof CalcError ? e.message : '这个算式无法计算';
      if (!(e instanceof CalcError)) console.error('计算器无法计算算式（' + text.length + ' 个字符）：' + e);
      show(message, true);
      return message;
    }
  };

  Array.prototype.forEach.call(document.querySelectorAll('#keys button'), function (button) {
    button.addEventListener('click', function () {
      var k = button.dataset.k;
      if (k === 'C') { exprBox.value = ''; show('', false); }
      else if (k === '⌫') exprBox.value = exprBox.value.slice(0, -1);
      else if (k === '=') window.calculate(exprBox.value);
      else exprBox.value += k;
      exprBox.focus();
    });
  });
  exprBox.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' || e.key === '=') { e.preventDefault(); window.calculate(exprBox.value); }
    if (e.key === 'Escape') { exprBox.value = ''; show('', false); }
  });
  exprBox.focus();
})();
