#!/usr/bin/env python3
"""The receiver's data as other programs read it: for each LOG (whose fixes both documents keep
alike: all timed, in order), the KML track in time (speed in m/s) and the GPX document. gpxpy and GDAL's GPX driver (GPX_USE_EXTENSIONS)
must read the extension's speed and course, and the GPX elements' HDOP and satellites, equal to
the KML arrays' values, point for point.

  receiver-data-readers-test.py OSTREL_CONVERT LOG...
"""

import math
import re
import subprocess
import sys
import tempfile

import gpxpy

TPX = "{http://www.garmin.com/xmlschemas/TrackPointExtension/v2}"


def kml_arrays(kml):
    """Each array of the track's data by name: its values, None where empty."""
    arrays = {}
    for name, body in re.findall(r'<gx:SimpleArrayData name="(\w+)">(.*?)</gx:SimpleArrayData>',
                                 kml, re.S):
        values = [float(v) if v else None for v in re.findall(r"<gx:value>([^<]*)</gx:value>", body)]
        arrays.setdefault(name, []).extend(values)
    return arrays


def gpxpy_points(gpx):
    points = []
    with open(gpx, encoding="utf-8") as f:
        for track in gpxpy.parse(f).tracks:
            for segment in track.segments:
                for p in segment.points:
                    values = {"hdop": p.horizontal_dilution, "satellites": p.satellites}
                    for extension in p.extensions:
                        for child in extension:
                            name = child.tag.replace(TPX, "")
                            values[name] = float(child.text)
                    points.append(values)
    return points


def gdal_points(gpx):
    out = subprocess.run(["ogrinfo", "--config", "GPX_USE_EXTENSIONS", "YES", "-ro", "-al", gpx,
                          "track_points"], capture_output=True, text=True, check=True).stdout
    points = []
    for feature in out.split("OGRFeature(track_points):")[1:]:
        values = {}
        extension = re.search(r"gpxtpx_TrackPointExtension \(String\) = (.*)", feature)
        for name, value in re.findall(r"<gpxtpx:(\w+)>([^<]*)</", extension.group(1)
                                      if extension else ""):
            values[name] = float(value)
        for field, name in (("hdop", "hdop"), ("sat", "satellites")):
            found = re.search(rf"^  {field} \(\w+\) = (\S+)", feature, re.M)
            values[name] = float(found.group(1)) if found else None
        points.append(values)
    return points


def compare(reader, points, arrays, log):
    failures = []
    for name in ("speed", "course", "hdop", "satellites"):
        kml = arrays.get(name, [])
        read = [p.get(name) for p in points]
        if len(read) != len(kml) or not all(
                (a is None and b is None) or (a is not None and b is not None and
                                              math.isclose(a, b, abs_tol=1e-9))
                for a, b in zip(read, kml)):
            failures.append(f"{log}: {reader} reads {len(read)} {name} values {read[:5]}..., "
                            f"the KML {len(kml)} {kml[:5]}...")
    return failures


def main():
    convert, logs = sys.argv[1], sys.argv[2:]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        for log in logs:
            kml, gpx = f"{work}/a.kml", f"{work}/a.gpx"
            subprocess.run([convert, "-q", "--time", "--speed-unit", "m/s", "-o", kml, log],
                           check=True)
            subprocess.run([convert, "-q", "--gpx", "-o", gpx, log], check=True)
            with open(kml, encoding="utf-8") as f:
                arrays = kml_arrays(f.read())
            if "speed" not in arrays:
                failures.append(f"{log}: the KML track carries no speed")
            failures += compare("gpxpy", gpxpy_points(gpx), arrays, log)
            failures += compare("GDAL", gdal_points(gpx), arrays, log)
    for failure in failures:
        print("FAILED:", failure)
    print(f"{len(logs)} logs, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
