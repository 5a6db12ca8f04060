#!/usr/bin/python3
"""The area-code table against python3-phonenumbers.

usage: check_area_codes.py FULU_DIR
Every code must be a valid Chinese trunk code, and phonenumbers' description
of a number there must lie in the row's province and name one of the row's
cities, under its name now or the one it had before the renamings that the
table applies (phonenumbers' Chinese names are older than the table's)."""
import json
import sys

import phonenumbers
from phonenumbers import geocoder

FORMER_NAMES = {
    '襄阳市': '襄樊', '海东市': '海东地区', '铜仁市': '铜仁地区', '毕节市': '毕节地区', '吐鲁番市': '吐鲁番地区',
    '哈密市': '哈密地区', '日喀则市': '日喀则地区', '昌都市': '昌都地区', '林芝市': '林芝地区', '山南市': '山南地区',
    '那曲市': '那曲地区', '济南市莱芜区、钢城区': '莱芜',
}
# County-level cities with a code of their own that phonenumbers names by
# their prefecture.
PREFECTURE_OF = {'格尔木市': '海西蒙古族藏族自治州', '奎屯市': '伊犁哈萨克自治州'}
SUFFIXES = ('市', '地区', '盟', '林区', '自治州')


def short(name):
    for suffix in SUFFIXES:
        if name.endswith(suffix) and len(name) > len(suffix) + 1:
            return name[:-len(suffix)]
    return name


def description(code):
    for subscriber in ('62345678', '6234567'):
        number = phonenumbers.parse('+86' + code[1:] + subscriber)
        if phonenumbers.is_valid_number(number):
            return geocoder.description_for_number(number, 'zh')
    return None


def main():
    rows = json.load(open(sys.argv[1] + '/dhqh.json', encoding='utf-8'))
    failures = []
    for row in rows:
        code, names, province = row['code'], row['names'], row['province']
        desc = description(code)
        if desc is None:
            failures.append(f'{code} {"、".join(names)}: not a valid area code')
            continue
        province_short = short(province.replace('省', '').replace('壮族自治区', '').replace('回族自治区', '')
                               .replace('维吾尔自治区', '').replace('自治区', ''))
        if not desc.startswith(province_short):
            failures.append(f'{code} {"、".join(names)}: phonenumbers puts it in {desc}, not {province}')
            continue
        candidates = [short(n) for n in names] + [FORMER_NAMES[n] for n in names if n in FORMER_NAMES] + \
            [PREFECTURE_OF[n] for n in names if n in PREFECTURE_OF]
        if not any(c in desc for c in candidates):
            failures.append(f'{code} {"、".join(names)}: phonenumbers names {desc}')
    for f in failures:
        print('FAIL', f)
    print(f'{len(rows) - len(failures)} passed, {len(failures)} failed')
    return 1 if failures or not rows else 0


if __name__ == '__main__':
    sys.exit(main())
