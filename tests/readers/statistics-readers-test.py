#!/usr/bin/env python3
"""The track's statistics beside gpxpy's of the same GPX document, on drives of known figures:
two drives of a minute two hours apart, a hill of 0, 22 and 1 m, and a drive over smooth hills
without noise. Where the figures differ, the cause is the one the man page states: gpxpy
smooths altitudes (0.3, 0.4, 0.3) before it adds every rise, so it lowers a lone peak (and it
counts a turn of less than 5 m, which ours leaves out as noise), and it measures on a sphere of
the equator's radius, not the mean one.

Usage: statistics-readers-test.py OSTREL_CONVERT
"""

import math
import pathlib
import subprocess
import sys
import tempfile

import gpxpy

METRE = 1 / 111195  # of latitude, in degrees, on the mean sphere


def sentence(body):
    checksum = 0
    for c in body.encode():
        checksum ^= c
    return "$%s*%02X\r\n" % (body, checksum)


def log(fixes):
    """GGA and RMC sentences of (second, metres north, altitude, knots) on 2026-03-15."""
    lines = []
    for second, north, altitude, knots in fixes:
        clock = "%02d%02d%02d" % (12 + second // 3600, second // 60 % 60, second % 60)
        latitude = 60 + north * METRE
        where = "%02d%09.6f,N,01000.000000,E" % (int(latitude), (latitude - int(latitude)) * 60)
        lines.append(sentence("GPGGA,%s,%s,1,08,0.9,%.1f,M,46.9,M,," % (clock, where, altitude)))
        lines.append(sentence("GPRMC,%s,A,%s,%.3f,0.0,150326,," % (clock, where, knots)))
    return "".join(lines)


def two_drives():
    """A minute at 10 m/s, two hours parked 2 km on, and a minute more."""
    fixes = [(s, 10 * s, 100, 19.438) for s in range(61)]
    fixes += [(7200 + s, 2000 + 10 * s, 100, 19.438) for s in range(61)]
    return fixes


def hill():
    return [(0, 0, 0, 9.7), (1, 5, 22, 9.7), (2, 10, 1, 9.7)]


def smooth_hills():
    """Half an hour at 10 m/s over hills of 60 m on a slow rise, without noise."""
    return [(s, 10 * s, 100 + 30 * math.sin(2 * math.pi * s / 300) + 0.02 * s, 19.438)
            for s in range(1801)]


def ours(convert, path):
    run = subprocess.run([convert, "-q", "--stats", str(path)], capture_output=True, text=True,
                         check=True)
    return {k: v for k, v in (line.split(": ", 1) for line in run.stdout.splitlines())}


def theirs(convert, path):
    gpx = path.with_suffix(".gpx")
    subprocess.run([convert, "-q", "--gpx", "-o", str(gpx), str(path)], check=True)
    with open(gpx, encoding="utf-8") as f:
        parsed = gpxpy.parse(f)
    moving = parsed.get_moving_data()
    up, down = parsed.get_uphill_downhill()
    return {"moving_time_s": moving.moving_time, "length_m": parsed.length_2d(),
            "ascent_m": up, "descent_m": down, "duration_s": parsed.get_duration()}


def rises(altitudes):
    """The true ascent and descent: every rise and fall, as written to a decimetre."""
    written = [round(a, 1) for a in altitudes]
    pairs = list(zip(written, written[1:]))
    return sum(b - a for a, b in pairs if b > a), sum(a - b for a, b in pairs if a > b)


def main():
    convert = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        for name, fixes in (("two drives", two_drives()), ("hill", hill()),
                            ("smooth hills", smooth_hills())):
            path = work / (name.replace(" ", "-") + ".log")
            path.write_text(log(fixes), newline="")
            mine, gpx = ours(convert, path), theirs(convert, path)
            print(f"{name}: ours {mine}, gpxpy {gpx}")
            duration = fixes[-1][0] - fixes[0][0]
            up, down = rises([f[2] for f in fixes])

            def expect(what, value, wanted, within):
                if abs(value - wanted) > within:
                    failures.append(f"{name}: {what} {value}, not {wanted} within {within}")

            # The moving time: a gap is no motion, for both.
            moving = 120 if name == "two drives" else duration
            expect("our moving time", float(mine["moving_time_s"]), moving, 0)
            expect("gpxpy's moving time", gpx["moving_time_s"], moving, 0)
            expect("our duration", float(mine["duration_s"]), duration, 0)
            # The length: the spheres' radii differ by 0.11 %.
            expect("gpxpy's length", gpx["length_m"], float(mine["length_m"]),
                   0.0015 * float(mine["length_m"]) + 0.1)
            # The climb: ours counts each climb whole, the last turn of less than 5 m aside.
            expect("our ascent", float(mine["ascent_m"]), up, 5)
            expect("our descent", float(mine["descent_m"]), down, 5)
            if name == "smooth hills":
                # On a smooth profile gpxpy's smoothing changes the sum of rises but little.
                expect("gpxpy's ascent", gpx["ascent_m"], up, 0.01 * up)
                expect("gpxpy's descent", gpx["descent_m"], down, 0.01 * down)
            if name == "hill":
                # gpxpy smooths the lone peak of 22 m to 9.1 m.
                expect("gpxpy's ascent", gpx["ascent_m"], 9.1, 0.05)
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
