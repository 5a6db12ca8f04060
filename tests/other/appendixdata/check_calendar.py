#!/usr/bin/python3
"""The calendar pages' library against two independent sources.

usage: check_calendar.py NODE_MODULES_DIR [FIRST_YEAR LAST_YEAR]
Every lunar month must begin on the day of its new moon in Beijing time as
python3-ephem computes it; every day's lunar date must agree with
python3-lunardate, except in a month whose first day lunardate puts elsewhere
while ephem confirms ours.  The 24 solar terms' moments must agree with the
sun's apparent longitude from ephem to two minutes.  A new moon or a term
within a few minutes of midnight may fall on either day: the computations
differ by up to a minute there, and the uncertainty of the earth's rotation
(delta T) is as large."""
import datetime
import json
import math
import os
import subprocess
import sys

import ephem
from lunardate import LunarDate

BEIJING = datetime.timedelta(hours=8)
MIDNIGHT_MARGIN = datetime.timedelta(minutes=5)
TERM_TOLERANCE = datetime.timedelta(minutes=2)
# Until 1929 the almanacs reckoned the day by Beijing's local mean time
# (116°25' E) rather than by the 120° meridian.
BEIJING_MEAN_TIME = datetime.timedelta(hours=7, minutes=45, seconds=40)


def sun_longitude(when):
    """The sun's apparent geocentric ecliptic longitude in degrees (aberration
    and nutation included, as the terms are defined)."""
    sun = ephem.Sun(when)
    apparent = ephem.Equatorial(sun.g_ra, sun.g_dec, epoch=when)
    return math.degrees(ephem.Ecliptic(apparent, epoch=when).lon)


def term_moment(approx_utc, target):
    """The UTC moment near approx_utc at which the sun's apparent longitude is target."""
    def offset(t):
        return (sun_longitude(ephem.Date(t)) - target + 180) % 360 - 180
    lo, hi = ephem.Date(approx_utc) - 3, ephem.Date(approx_utc) + 3
    for _ in range(50):
        mid = (lo + hi) / 2
        if offset(mid) < 0:
            lo = mid
        else:
            hi = mid
    return ephem.Date((lo + hi) / 2).datetime()


def near_midnight(moment):
    start = datetime.datetime.combine(moment.date(), datetime.time())
    return min(moment - start, start + datetime.timedelta(days=1) - moment) <= MIDNIGHT_MARGIN


def new_moon_day(day):
    """The Beijing date of the first new moon after three days before day, and
    whether it lies too near midnight to tell the day.  Before 1929 either
    reckoning of the day is accepted."""
    start = datetime.datetime.combine(day, datetime.time()) - datetime.timedelta(days=3)
    utc = ephem.next_new_moon(ephem.Date(start)).datetime()
    moment = utc + BEIJING
    if day.year < 1929 and (utc + BEIJING_MEAN_TIME).date() == day:
        moment = utc + BEIJING_MEAN_TIME
    return moment.date(), near_midnight(moment)


def main():
    modules = sys.argv[1]
    first, last = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (1901, 2099)
    dump = json.loads(subprocess.run(
        ['node', os.path.join(os.path.dirname(os.path.abspath(__file__)), 'calendar_dump.js'),
         os.path.join(modules, 'lunar-javascript'), str(first), str(last)],
        check=True, capture_output=True, text=True).stdout)
    failures = []

    confirmed_starts = set()
    for y, m, d, _ly, _lm, ld in dump['days']:
        if ld != 1:
            continue
        day = datetime.date(y, m, d)
        moon, uncertain = new_moon_day(day)
        if moon == day or uncertain:
            confirmed_starts.add(day)
        else:
            failures.append(f'{day}: a lunar month begins, but the new moon is on {moon}')

    for y, m, d, ly, lm, ld in dump['days']:
        theirs = LunarDate.fromSolarDate(y, m, d)
        ours = (ly, abs(lm), ld, lm < 0)
        if (theirs.year, theirs.month, theirs.day, bool(theirs.isLeapMonth)) == ours:
            continue
        day = datetime.date(y, m, d)
        our_start = day - datetime.timedelta(days=ld - 1)
        their_start = day - datetime.timedelta(days=theirs.day - 1)
        if our_start != their_start and our_start in confirmed_starts:
            continue
        failures.append(f'{day}: lunar {ours}, lunardate {theirs}')

    if len(dump['terms']) != 24 * (last - first + 1):
        failures.append(f'{len(dump["terms"])} solar terms for {last - first + 1} years')
    for text in dump['terms']:
        ours = datetime.datetime.strptime(text, '%Y-%m-%d %H:%M:%S')
        approx = ours - BEIJING
        target = round(sun_longitude(ephem.Date(approx)) / 15) * 15 % 360
        moment = term_moment(approx, target) + BEIJING
        if moment.date() != ours.date() and not near_midnight(moment):
            failures.append(f'term at {target}°: {text}, ephem {moment:%Y-%m-%d %H:%M:%S}')
        elif abs(moment - ours) > TERM_TOLERANCE:
            failures.append(f'term at {target}°: {text}, ephem {moment:%Y-%m-%d %H:%M:%S} (apart by more than 2 minutes)')

    for f in failures:
        print('FAIL', f)
    checked = len(dump['days']) + len(dump['terms'])
    print(f'{checked - len(failures)} passed, {len(failures)} failed')
    return 1 if failures or checked == 0 else 0


if __name__ == '__main__':
    sys.exit(main())
