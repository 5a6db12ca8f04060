#!/usr/bin/python3
"""The unit converter's factors against GNU units' own definitions.

usage: check_units.py FULU_DIR
Each unit of the converter is named here by a GNU units expression; the
converter's factor times its base unit must equal it to 15 digits.  Market
units, which GNU units lacks, are written through their legal definitions
(1 市尺 = 1/3 m, 1 市斤 = 0.5 kg as GNU units' "catty", 1 亩 = 60 平方丈)."""
import json
import subprocess
import sys

CHI = '(1|3 m)'         # 市尺
ZHANG = '(10|3 m)'      # 市丈
EXPRESSIONS = {
    '千米（公里）': 'km', '米': 'm', '分米': 'dm', '厘米': 'cm', '毫米': 'mm', '微米': 'micrometer',
    '纳米': 'nm', '市里': f'1500 {CHI}', '市丈': f'10 {CHI}', '市尺': CHI, '市寸': f'1|10 {CHI}',
    '市分': f'1|100 {CHI}', '英里': 'mile', '码': 'yard', '英尺': 'foot', '英寸': 'inch', '海里': 'nauticalmile',
    '平方千米': 'km^2', '公顷': 'hectare', '公亩': 'are', '平方米': 'm^2', '平方分米': 'dm^2', '平方厘米': 'cm^2',
    '平方毫米': 'mm^2', '市顷': f'6000 {ZHANG}^2', '亩': f'60 {ZHANG}^2', '分（市分）': f'6 {ZHANG}^2',
    '平方市丈': f'{ZHANG}^2', '平方市尺': f'{CHI}^2', '平方英里': 'mile^2', '英亩': 'acre', '平方码': 'yard^2',
    '平方英尺': 'foot^2', '平方英寸': 'inch^2',
    '立方米': 'm^3', '立方分米': 'dm^3', '立方厘米': 'cm^3', '升': 'liter', '分升': 'deciliter', '毫升': 'milliliter',
    '英加仑': 'brgallon', '美加仑': 'usgallon', '美制液量盎司': 'usfloz', '立方英尺': 'foot^3', '立方英寸': 'inch^3',
    '吨': 'tonne', '千克（公斤）': 'kg', '克': 'gram', '毫克': 'milligram', '市担': 'picul', '市斤': 'catty',
    '市两': '1|10 catty', '市钱': '1|100 catty', '长吨（英吨）': 'longton', '短吨（美吨）': 'shortton',
    '磅': 'pound', '盎司': 'ounce', '克拉': 'metriccarat',
}
BASES = {'米': 'm', '平方米': 'm^2', '立方米': 'm^3', '千克': 'kg'}


def factor_expression(text):
    return text.replace('/', '|')


def main():
    tables = json.loads(subprocess.run(
        ['node', '-e', 'global.window={}; require(process.argv[1]); console.log(JSON.stringify(window.UNIT_TABLES))',
         sys.argv[1] + '/dwhs-data.js'], check=True, capture_output=True, text=True).stdout)
    failures, checked = [], 0
    for table in tables:
        if table.get('temperature'):
            continue
        base = BASES[table['base']]
        for name, _symbol, factor in table['units']:
            if name not in EXPRESSIONS:
                failures.append(f'{name}: no GNU units expression to check it against')
                continue
            have = f'{factor_expression(factor)} {base}'
            ratio = subprocess.run(['units', '-t', '-d', '15', have, EXPRESSIONS[name]],
                                   check=True, capture_output=True, text=True).stdout.strip()
            checked += 1
            if ratio != '1':
                failures.append(f'{name}: {have} is {ratio} × {EXPRESSIONS[name]}')
    for f in failures:
        print('FAIL', f)
    print(f'{checked - len(failures)} passed, {len(failures)} failed')
    return 1 if failures or checked == 0 else 0


if __name__ == '__main__':
    sys.exit(main())
