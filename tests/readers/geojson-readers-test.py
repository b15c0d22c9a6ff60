#!/usr/bin/env python3
"""Every GeoJSON document that the fixtures give is RFC 7946's, and GDAL's GeoJSON driver reads
it.

For each log of the fixture folder and each set of options below, ostrel-convert writes a
GeoJSON document and, for the same options, a GPX one. The document must be strict JSON (no
NaN, no number JSON's grammar refuses) of a FeatureCollection: Start, the track and End, or no
feature for a log without a position. The track is a LineString of the GPX document's points,
or a MultiLineString of its segments of two points or more; each position is a longitude and latitude within their
ranges, in that order, with at most a third number; Start and End stand at its first and last
position. Its `coordTimes` and each array of `coordinateProperties` are shaped like the
coordinates, `times` the same as `coordTimes`. Every position of the track has as many
coordinates as every other, and a segment of a single fix is in no line (the track's geometry is
null where it has no line). Shapely must take every geometry as a valid one, and GDAL's driver
read the same geometry type, point count and Start and End.

Usage: geojson-readers-test.py OSTREL_CONVERT FIXTURE_FOLDER
"""

import json
import pathlib

import shapely.geometry
import re
import subprocess
import sys

import shared_documents

OPTION_SETS = [
    [],
    ["--split-time", "5min", "--split-fix-loss", "--split-distance", "2km"],
    ["--simplify", "2m", "--max-hdop", "2"],
    ["--time", "--date", "2026-06-01", "--not-before", "2020-01-01"],
]


def refuse(constant):
    raise ValueError("not JSON: " + constant)


def shape(value, multi):
    """The length of a line's array, or the lengths of the arrays of several."""
    return [len(v) for v in value] if multi else len(value)


def same_place(position, point):
    """Whether a GeoJSON position is the GPX point's place (whose 180 of longitude is -180)."""
    return position[1] == point[0] and (position[0] == point[1] or
                                        abs(position[0] - point[1]) == 360)


def check_document(document, gpx_points, trip_fixes, simplified):
    """What is wrong with the document, read against the GPX document's segments of
    (latitude, longitude) points, or ""."""
    if document.get("type") != "FeatureCollection":
        return "no FeatureCollection"
    features = document["features"]
    if not gpx_points:
        return "" if not features else f"{len(features)} features of a log without a position"
    if [f["properties"].get("name") for f in features][::2] != ["Start", "End"] or \
            len(features) != 3:
        return "the features are not Start, the track and End"
    start, track, end = features
    if not same_place(start["geometry"]["coordinates"], gpx_points[0][0]) or \
            not same_place(end["geometry"]["coordinates"], gpx_points[-1][-1]):
        return "Start and End do not stand at the track's ends"
    for feature in features:
        if feature["geometry"] is not None:
            try:
                geometry = shapely.geometry.shape(feature["geometry"])
            except (ValueError, TypeError) as error:
                return f"shapely refuses {feature['properties'].get('name')}: {error}"
            if not geometry.is_valid:
                return f"shapely finds {feature['properties'].get('name')} invalid"
    # A line holds two positions at the least: a segment of one fix is in none.
    segments = [len(points) for points in gpx_points if len(points) > 1]
    geometry = track["geometry"]
    properties = track["properties"]
    if not segments:
        if geometry is not None or "coordTimes" in properties:
            return "a track of no line has a geometry or arrays"
        return ""
    lines = geometry["coordinates"] if geometry["type"] == "MultiLineString" else \
        [geometry["coordinates"]]
    expected = "MultiLineString" if len(segments) > 1 else "LineString"
    if geometry["type"] != expected:
        return f"the track is a {geometry['type']}, not a {expected}"
    if [len(line) for line in lines] != segments:
        return f"the track's lines hold {[len(l) for l in lines]} positions, GPX {segments}"
    dimensions = {len(position) for line in lines for position in line}
    if len(dimensions) != 1:
        return f"the track's positions have {sorted(dimensions)} coordinates"
    for line in lines:
        for position in line:
            if not 2 <= len(position) <= 3 or not all(
                    isinstance(v, (int, float)) and not isinstance(v, bool) for v in position):
                return f"a position that is not two or three numbers: {position}"
            if not (-180 <= position[0] <= 180 and -90 <= position[1] <= 90):
                return f"a position out of its ranges, or latitude first: {position}"
    coordinates = geometry["coordinates"]
    arrays = {"coordTimes": properties["coordTimes"], **properties["coordinateProperties"]}
    multi = geometry["type"] == "MultiLineString"
    for name, values in arrays.items():
        if shape(values, multi) != shape(coordinates, multi):
            return f"{name} is not shaped like the coordinates"
    if properties["coordTimes"] != properties["coordinateProperties"]["times"]:
        return "coordTimes and times differ"
    # The statistics are the trip's, before a simplification draws fewer of its fixes.
    drawn = sum(len(points) for points in gpx_points)
    if properties["fixes"] != trip_fixes:
        return "the statistics' fixes are not the trip's"
    if properties["fixes"] < drawn or (not simplified and properties["fixes"] != drawn):
        return "the statistics' fixes are not the track's"
    return ""


def check_with_gdal(path, document):
    """What is wrong with GDAL's reading, or ""."""
    run = subprocess.run(["ogrinfo", "-ro", "-al", str(path)], capture_output=True, text=True)
    if "using driver `GeoJSON' successful" not in run.stdout:
        return "GDAL's GeoJSON driver cannot open it: " + run.stdout + run.stderr
    geometries = re.findall(r"\n  ((?:POINT|LINESTRING|MULTILINESTRING)(?: Z)? \(.*\))", run.stdout)
    features = [f for f in document["features"] if f["geometry"] is not None]
    if len(geometries) != len(features):
        return f"GDAL read {len(geometries)} geometries, not {len(features)}"
    if len(features) < 3:
        return ""
    kinds = [g.split(" (")[0].replace(" Z", "") for g in geometries]
    expected = ["POINT", features[1]["geometry"]["type"].upper(), "POINT"]
    if kinds != expected:
        return f"GDAL read {kinds}, not {expected}"
    points = len(re.findall(r"[-0-9.]+ [-0-9.]+(?: [-0-9.e+]+)?", geometries[1]))
    expected_points = sum(len(line) for line in (
        features[1]["geometry"]["coordinates"] if expected[1] == "MULTILINESTRING" else
        [features[1]["geometry"]["coordinates"]]))
    if points != expected_points:
        return f"GDAL read {points} points of the track, not {expected_points}"
    return ""


def main():
    convert, fixtures = sys.argv[1], pathlib.Path(sys.argv[2])
    failures = []
    for log in sorted(fixtures.glob("*.log")):
        for options in OPTION_SETS:
            case = f"{log.name} {' '.join(options)}"
            runs = [shared_documents.convert(convert, options, log, suffix)
                    for suffix in (".geojson", ".gpx")]
            path = runs[0].path
            if any(run.returncode != 0 for run in runs):
                failures.append(f"{case}: ostrel-convert: {runs[0].stderr}{runs[1].stderr}")
                continue
            gpx = runs[1].path.read_text(encoding="utf-8")
            segments = [[(float(lat), float(lon)) for lat, lon in
                         re.findall(r'<trkpt lat="([^"]*)" lon="([^"]*)"', segment)]
                        for segment in gpx.split("<trkseg>")[1:]]
            try:
                document = json.loads(path.read_text(encoding="utf-8"),
                                      parse_constant=refuse)
            except ValueError as error:
                failures.append(f"{case}: {error}")
                continue
            stats = subprocess.run([convert, "-q", "--stats", *options, str(log)],
                                   capture_output=True, text=True)
            trip = dict(line.split(": ", 1) for line in stats.stdout.splitlines())
            simplified = "--simplify" in options or "--max-points" in options
            if fault := check_document(document, segments, int(trip.get("fixes", 0)),
                                       simplified):
                failures.append(f"{case}: {fault}")
            elif fault := check_with_gdal(path, document):
                failures.append(f"{case}: {fault}")
            print(f"{case}: {[len(points) for points in segments]}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
