#!/usr/bin/python3
"""The periodic table's Chinese names against Unihan (Debian's unicode-data).

usage: check_elements.py FULU_DIR
Each element's character, or its traditional form, must be defined in
Unihan as that element (by its English name).  Unihan leaves some of
the newest characters undefined; those must at least carry the official
reading of the element's name."""
import bz2
import json
import subprocess
import sys

UNIHAN = '/usr/share/unicode/'
SPELLINGS = {'aluminium': 'aluminum', 'caesium': 'cesium', 'sulfur': 'sulphur'}
# The official readings of the names Unihan gives no definition for.
READINGS = {13: 'lǚ', 104: 'lú', 105: 'dù', 106: 'xǐ', 107: 'bō', 108: 'hēi', 110: 'dá', 111: 'lún',
            114: 'fū', 115: 'mò', 116: 'lì'}


def unihan():
    fields = {}
    for part in ('Readings', 'Variants'):
        with bz2.open(f'{UNIHAN}Unihan_{part}.txt.bz2', 'rt', encoding='utf-8') as f:
            for line in f:
                if line.startswith('U+'):
                    cp, key, value = line.rstrip('\n').split('\t', 2)
                    fields.setdefault(chr(int(cp[2:], 16)), {})[key] = value
    return fields


def main():
    elements = json.loads(subprocess.run(
        ['node', '-e', 'global.window={}; require(process.argv[1]); console.log(JSON.stringify(window.ELEMENTS))',
         sys.argv[1] + '/yszqb-data.js'], check=True, capture_output=True, text=True).stdout)
    fields = unihan()
    failures = []
    if [e[0] for e in elements] != list(range(1, 119)):
        failures.append('the table does not hold elements 1 to 118 in order')
    for z, symbol, name, english in elements:
        entry = fields.get(name, {})
        forms = [name] + [chr(int(v[2:], 16)) for v in entry.get('kTraditionalVariant', '').split()]
        definitions = ' '.join(fields.get(c, {}).get('kDefinition', '') for c in forms).lower()
        if english in definitions or SPELLINGS.get(english, '#') in definitions:
            continue
        if z in READINGS and READINGS[z] in entry.get('kMandarin', '').split():
            continue
        failures.append(f'{z} {symbol} {name}: Unihan says "{definitions}" reading {entry.get("kMandarin")}')
    for f in failures:
        print('FAIL', f)
    print(f'{len(elements) - len(failures)} passed, {len(failures)} failed')
    return 1 if failures or not elements else 0


if __name__ == '__main__':
    sys.exit(main())
