// A calculator that works in decimal: the expression is read with the usual
// precedence and evaluated with decimal.js, so 0.1 + 0.2 is 0.3.
(function () {
  'use strict';
  var D = Decimal.clone({ precision: 20, rounding: Decimal.ROUND_HALF_UP });
  var exprBox = document.getElementById('expr');
  var out = document.getElementById('out');

  function CalcError(message) { this.message = message; }

  // Tokens: numbers, + − × ÷ % ( ); the ASCII forms * / - are accepted too.
  function tokenize(text) {
    var tokens = [], i = 0;
    text = text.replace(/\s+/g, '').replace(/\*/g, '×').replace(/\//g, '÷').replace(/-/g, '−')
               .replace(/（/g, '(').replace(/）/g, ')').replace(/＋/g, '+');
    while (i < text.length) {
      var num = /^(\d+\.?\d*|\.\d+)/.exec(text.substring(i));
      if (num) { tokens.push({ num: new D(num[1]) }); i += num[1].length; continue; }
      var c = text.charAt(i);
      if ('+−×÷%()'.indexOf(c) < 0) throw new CalcError('算式里有不能计算的符号“' + c + '”');
      tokens.push({ op: c });
      i++;
    }
    return tokens;
  }

  // Recursive descent: sum := term (('+'|'−') term)*; term := unary (('×'|'÷') unary)*;
  // unary := ('−'|'+') unary | postfix; postfix := primary '%'*; primary := number | '(' sum ')'.
  function parse(tokens) {
    var pos = 0;
    function peek() { return tokens[pos] && tokens[pos].op; }
    function primary() {
      var t = tokens[pos];
      if (!t) throw new CalcError('算式不完整');
      if (t.num) { pos++; return t.num; }
      if (t.op === '(') {
        pos++;
        var v = sum();
        if (peek() !== ')') throw new CalcError('缺少右括号“)”');
        pos++;
        return v;
      }
      throw new CalcError('“' + t.op + '”的位置不对');
    }
    function postfix() {
      var v = primary();
      while (peek() === '%') { pos++; v = v.div(100); }
      return v;
    }
    function unary() {
      if (peek() === '−') { pos++; return unary().neg(); }
      if (peek() === '+') { pos++; return unary(); }
      return postfix();
    }
    function term() {
      var v = unary();
      while (peek() === '×' || peek() === '÷') {
        var op = tokens[pos++].op, r = unary();
        if (op === '×') v = v.mul(r);
        else {
          if (r.isZero()) throw new CalcError('除数不能为零');
          v = v.div(r);
        }
      }
      return v;
    }
    function sum() {
      var v = term();
      while (peek() === '+' || peek() === '−') {
        var op = tokens[pos++].op, r = term();
        v = op === '+' ? v.plus(r) : v.minus(r);
      }
      return v;
    }
    var value = sum();
    if (pos < tokens.length) throw new CalcError(tokens[pos].op === ')' ? '多了右括号“)”' : '算式不完整');
    return value;
  }

  function format(value) {
    var text = value.toSignificantDigits(20).toString();
    if (/e/.test(text)) return text.replace('e+', '×10^').replace('e', '×10^');
    return text.replace(/-/g, '−');
  }

  // Evaluates an expression; the result as shown, or an error message.
  window.calculate = function (text) {
    try {
      if (!/\S/.test(text)) return '';
      var tokens = tokenize(text);
      var result = format(parse(tokens));
      out.textContent = result;
      out.classList.remove('error');
      return result;
    } catch (e) {
      if (!(e instanceof CalcError)) throw e;
      out.textContent = e.message;
      out.classList.add('error');
      return e.message;
    }
  };

  Array.prototype.forEach.call(document.querySelectorAll('#keys button'), function (button) {
    button.addEventListener('click', function () {
      var k = button.dataset.k;
      if (k === 'C') { exprBox.value = ''; out.textContent = ''; }
      else if (k === '⌫') exprBox.value = exprBox.value.slice(0, -1);
      else if (k === '=') window.calculate(exprBox.value);
      else exprBox.value += k;
      exprBox.focus();
    });
  });
  exprBox.addEventListener('keydown', function (e) {
    if (e.key === 'Enter' || e.key === '=') { e.preventDefault(); window.calculate(exprBox.value); }
    if (e.key === 'Escape') { exprBox.value = ''; out.textContent = ''; }
  });
  exprBox.focus();
})();
