#!/usr/bin/python3
"""The calculator page's answers against exact rational arithmetic.

usage: check_calculator.py FULU_DIR
The page's scripts (decimal.js, jsq.js) run under node with a stand-in for
the few page elements they touch.  Each expression's exact value comes from
Python's fractions; rounded half up to the 20 significant digits the page
shows, it must be what the page answers and what it shows.  Expressions it
cannot evaluate must show their error in place of the previous result."""
import json
import re
import subprocess
import sys
from decimal import Decimal, Context, ROUND_HALF_UP
from fractions import Fraction

HARNESS = r'''
const fs = require('fs'), vm = require('vm');
function element() {
  return { textContent: '', value: '', classList: { toggle() {}, add() {}, remove() {} },
           addEventListener() {}, focus() {} };
}
const elements = { expr: element(), out: element() };
const context = { document: { getElementById: id => elements[id], querySelectorAll: () => [] }, console };
context.window = context;
vm.createContext(context);
for (const file of ['decimal.js', 'jsq.js'])
  vm.runInContext(fs.readFileSync(process.argv[1] + '/' + file, 'utf8'), context, { filename: file });
const answers = JSON.parse(fs.readFileSync(0, 'utf8')).map(
  steps => steps.map(text => {
    try {
      return [context.calculate(text), elements.out.textContent];
    } catch (e) {
      return ['uncaught ' + e, elements.out.textContent];
    }
  }));
console.log(JSON.stringify(answers));
'''

SHOWN = Context(prec=20, rounding=ROUND_HALF_UP)

# Expressions in the page's ASCII forms; their exact values are worked out
# below by Python over fractions.
EXACT_CASES = [
    '1/3*3', '2/3*3', '1/7*7', '10/3*3', '1/3+1/3+1/3', '1/3*3-1', '1/6*3*2', '-1/3*3',
    '1/9*9/7*7', '(1/3)*(3/7)*7', '1/30000000000*30000000000', '1/3', '2/3', '100/7', '22/7-3',
    '1/998001', '1/3-0.3333333333333333333', '0.1+0.2', '0.3-0.1-0.2', '1/3*3*1000000000000000000000000',
    '12345678901234567890123/3*3', '0.00000001/3*3', '50%*3', '10/50%', '1/3%*300', '(1.5+2)*3-10/4',
    '0.5/3*3-0.5', '1/2+1/3+1/6', '99999999999999999999.5', '-0.000000123456789/7*7',
    # too long for exact fractions: worked out with guard digits
    '1' + '0' * 1300 + '/3*3',
]
# A long paste still computes (too long for Python's own parser to check).
LONG_CASES = [('1+' * 100000 + '1', Fraction(100001))]


def exact(expression):
    python = re.sub(r'(\d+\.?\d*|\.\d+)(%*)',
                    lambda m: f"(Fraction('{m.group(1)}'){'/100' * len(m.group(2))})", expression)
    return eval(python, {'Fraction': Fraction})


def shown(value):
    """The value rounded half up to 20 significant digits, written as the page writes numbers."""
    if value == 0:
        return '0'
    rounded = SHOWN.divide(Decimal(value.numerator), Decimal(value.denominator)).normalize(SHOWN)
    sign, digits, _ = rounded.as_tuple()
    exponent = rounded.adjusted()
    if exponent <= -7 or exponent >= 21:
        mantissa = str(digits[0]) + ('.' + ''.join(map(str, digits[1:])) if len(digits) > 1 else '')
        return ('-' if sign else '') + mantissa + '×10^' + str(exponent)
    return format(rounded, 'f').replace('-', '−')


# Each run: a result first, then an expression the page cannot evaluate,
# whose error must replace that result (an empty box clears it).
STALE_RESULT_CASES = [
    ('(' * 20000 + '1' + ')' * 20000, '算式的括号或正负号套得太多，无法计算'),
    ('−' * 200002 + '1', '算式的括号或正负号套得太多，无法计算'),
    ('1+' * 100001, '算式不完整'),
    ('', ''),
    ('1/0', '除数不能为零'),
]


def main():
    checked = [(case, exact(case)) for case in EXACT_CASES] + LONG_CASES
    runs = [[case] for case, _ in checked] + [['1+1', bad] for bad, _ in STALE_RESULT_CASES]
    answers = json.loads(subprocess.run(['node', '-e', HARNESS, sys.argv[1]], input=json.dumps(runs),
                                        check=True, capture_output=True, text=True).stdout)
    failures = []
    for (case, value), [[answer, showing]] in zip(checked, answers):
        want = shown(value)
        if answer != want or showing != want:
            failures.append(f'{case[:60]}: answers {answer[:60]!r}, shows {showing[:60]!r}, exact {want!r}')
    for (bad, message), [first, [answer, showing]] in zip(STALE_RESULT_CASES, answers[len(checked):]):
        if first != ['2', '2'] or answer != message or showing != message:
            failures.append(f'1+1 then {bad[:30]!r} ({len(bad)} characters): answers {answer!r}, '
                            f'shows {showing!r}, wanted {message!r}')
    for f in failures:
        print('FAIL', f)
    print(f'{len(runs) - len(failures)} passed, {len(failures)} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
