#!/usr/bin/env python3
"""Two third-party readers read every KML 2.2 document that the fixtures give.

For each log of the fixture folder and each set of options below, ostrel-convert writes a
document; libkml (through libkml-track-check) must parse it and find its path, a gx:Track with
as many times as positions in increasing order, or a LineString, or several of either; and
GDAL's LIBKML driver must read the same path as a LINESTRING Z of as many points (a
MULTILINESTRING Z of as many lines and points for several), with the track's begin and end,
and Start and End at its ends. A few logs have their expected counts in a table.

Usage: kml22-readers-test.py OSTREL_CONVERT LIBKML_TRACK_CHECK FIXTURE_FOLDER
"""

import pathlib
import re
import subprocess
import sys

import shared_documents

OPTION_SETS = [
    ["--time"],
    ["--time", "--date", "2026-06-01", "--altitude", "absolute", "--extrude"],
    ["--altitude", "relativeToGround", "--line-color", "#00ff00", "--line-width", "3"],
    ["--time", "--not-before", "2020-01-01", "--verify-checksums", "--require-fix"],
    ["--time", "--split-time", "5min", "--split-distance", "2km", "--split-fix-loss"],
    ["--split-distance", "500m", "--simplify", "2m"],
    ["--time", "--split-fix-loss", "--simplify", "5m", "--altitude", "absolute"],
]

# (log, option set): what libkml-track-check prints of the document.
EXPECTED = {
    ("harbour-walk.log", 0): "track 11 2026-12-15T07:15:05Z 2026-12-15T07:15:55Z",
    # The leap second's fix is left out of a track in time.
    ("midnight-drive.log", 0): "track 6 2026-12-31T23:59:57Z 2027-01-01T00:00:02Z",
    ("midnight-drive.log", 2): "line 9",
    ("gga-without-date.log", 0): "line 5",
    ("gga-without-date.log", 1): "track 5 2026-06-01T22:58:00Z 2026-06-01T23:02:00Z",
    ("week-rollover.log", 0): "track 4 2007-07-19T12:00:00Z 2007-07-19T12:00:45Z",
    ("week-rollover.log", 3): "track 4 2027-03-04T12:00:00Z 2027-03-04T12:00:45Z",
    ("empty.log", 0): "empty",
    ("tunnel-and-days.log", 0): "track 52 2026-12-16T08:00:00Z 2026-12-16T08:10:54Z",
    ("tunnel-and-days.log", 4): "tracks 5 65 2026-12-15T17:00:00Z 2026-12-16T08:10:54Z",
    ("tunnel-and-days.log", 5): "lines 3 6",
    ("tunnel-and-days.log", 6): "tracks 3 6 2026-12-15T17:00:00Z 2026-12-16T08:10:54Z",
    ("harbour-walk.log", 4): "track 11 2026-12-15T07:15:05Z 2026-12-15T07:15:55Z",
}


def gdal_features(kml):
    """The features as GDAL's LIBKML driver reads them: dicts of their fields and geometry."""
    run = subprocess.run(["ogrinfo", "--config", "GDAL_SKIP", "KML", "-ro", "-al", str(kml)],
                         capture_output=True, text=True)
    if "using driver `LIBKML' successful" not in run.stdout:
        return None, run.stdout + run.stderr
    features = []
    for line in run.stdout.splitlines():
        if line.startswith("OGRFeature("):
            features.append({})
        elif features and (m := re.match(r"  (\w+) \(\w+\) = (.*)", line)):
            features[-1][m.group(1)] = m.group(2)
        elif features and (m := re.match(r"  (POINT Z|LINESTRING Z) \((.*)\)", line)):
            features[-1]["geometry"] = m.group(1)
            features[-1]["points"] = m.group(2).split(",")
        elif features and (m := re.match(r"  MULTILINESTRING Z \(\((.*)\)\)", line)):
            lines = m.group(1).split("),(")
            features[-1]["geometry"] = "MULTILINESTRING Z"
            features[-1]["lines"] = len(lines)
            features[-1]["points"] = ",".join(lines).split(",")
        elif features and (m := re.match(r"  MULTIPOINT Z \(\((.*)\)\)", line)):
            # Segments of one fix each.
            points = m.group(1).split("),(")
            features[-1]["geometry"] = "MULTILINESTRING Z"
            features[-1]["lines"] = len(points)
            features[-1]["points"] = points
        elif features and (m := re.match(r"  GEOMETRYCOLLECTION Z \((.*)\)", line)):
            # Lines, and a segment of one fix as its point.
            parts = re.findall(r"(?:LINESTRING|POINT) Z \(([^)]*)\)", m.group(1))
            features[-1]["geometry"] = "MULTILINESTRING Z"
            features[-1]["lines"] = len(parts)
            features[-1]["points"] = ",".join(parts).split(",")
    return features, ""


def gdal_time(when):
    """A `when` text as GDAL prints it, to the second."""
    m = re.match(r"(\d+)-(\d+)-(\d+)T(\d+:\d+:\d+)", when)
    return f"{m.group(1)}/{m.group(2)}/{m.group(3)} {m.group(4)}"


def check_with_gdal(kml, libkml_summary):
    """What is wrong with GDAL's reading of the document, or ""."""
    features, failure = gdal_features(kml)
    if features is None:
        return "GDAL's LIBKML driver cannot open it: " + failure
    words = libkml_summary.split()
    if words[0] == "empty":
        return "" if not features else f"{len(features)} features in an empty document"
    if [f.get("Name") for f in features] != ["Start", "The Path", "End"]:
        return "the features are not Start, The Path and End: " + str(features)
    start, path, end = features
    multi = words[0] in ("tracks", "lines")
    if multi:
        lines, words = int(words[1]), [words[0]] + words[2:]
        if path.get("geometry") != "MULTILINESTRING Z" or path.get("lines") != lines:
            return f"the path is not a MULTILINESTRING Z of {lines} lines: {path}"
    elif path.get("geometry") != ("POINT Z" if words[1] == "1" else "LINESTRING Z"):
        return f"the path is not a LINESTRING Z, or the POINT Z of one fix: {path}"
    if len(path["points"]) != int(words[1]):
        return f"the path has not {words[1]} points: {path}"
    if [start.get("points"), end.get("points")] != [path["points"][:1], path["points"][-1:]]:
        return "Start and End are not at the ends of the path"
    if words[0] in ("track", "tracks"):
        first, last = gdal_time(words[2]), gdal_time(words[3])
        if not (path.get("begin", "").startswith(first) and path.get("end", "").startswith(last)):
            return f"the path's begin and end are not {first} and {last}: {path}"
        # A split track may go back in time: its ends are then not its earliest and latest.
        if not multi and not (start.get("timestamp", "").startswith(first) and
                              end.get("timestamp", "").startswith(last)):
            return "Start and End are not stamped with the track's ends"
    return ""


def main():
    convert, track_check, fixtures = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    failures = []
    seen = set()
    for log in sorted(fixtures.glob("*.log")):
        for index, options in enumerate(OPTION_SETS):
            case = f"{log.name} {' '.join(options)}"
            run = shared_documents.convert(convert, options, log, ".kml")
            kml = run.path
            if run.returncode != 0:
                failures.append(f"{case}: ostrel-convert exit {run.returncode}: {run.stderr}")
                continue
            checked = subprocess.run([track_check, str(kml)], capture_output=True, text=True)
            summary = checked.stdout.strip().split(": ", 1)[-1]
            if checked.returncode != 0:
                failures.append(f"{case}: libkml: {summary}{checked.stderr}")
                continue
            expected = EXPECTED.get((log.name, index))
            if expected is not None:
                seen.add((log.name, index))
                if summary != expected:
                    failures.append(f"{case}: libkml read '{summary}', not '{expected}'")
            if fault := check_with_gdal(kml, summary):
                failures.append(f"{case}: GDAL: {fault}")
            print(f"{case}: {summary}")
    for missing in sorted(set(EXPECTED) - seen):
        failures.append(f"{missing[0]}: no such fixture")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
