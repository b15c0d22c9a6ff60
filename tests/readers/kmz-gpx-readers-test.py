#!/usr/bin/env python3
"""Third-party readers read every KMZ and GPX document that the fixtures give.

For each log of the fixture folder and each set of options below, ostrel-convert writes the
KML 2.2 document, the KMZ and the GPX document.

The KMZ: `unzip -t` tests it; Python's zipfile finds doc.kml first and deflated, the icons
after it, and every CRC right; its doc.kml is the KML document byte for byte but for the icons'
references; libkml's KmzFile (libkml-track-check) reads the same path as from the KML file, and
GDAL's LIBKML driver the same features. Two runs give the same bytes, and so does a KMZ written
to a pipe.

The GPX: it is well-formed (xmllint); GDAL's GPX driver reads one track whose points are the
KML path's, with its times (but for the fixes at a leap second, which a document with times
leaves out, and a KML path without times keeps); gpxpy reads the same segments, points,
elevations and times. Where a GPX 1.1 schema is at hand on the machine, the document is valid
by it.

Usage: kmz-gpx-readers-test.py OSTREL_CONVERT LIBKML_TRACK_CHECK FIXTURE_FOLDER
"""

import datetime
import glob
import math
import pathlib
import re
import subprocess
import sys
import zipfile

import gpxpy

import shared_documents

OPTION_SETS = [
    ["--altitude", "clampToGround"],
    ["--time"],
    ["--time", "--split-fix-loss", "--split-time", "5min", "--simplify", "3m"],
    ["--split-distance", "500m", "--altitude", "absolute"],
]

WEB_ICONS = ["http://maps.google.com/mapfiles/kml/paddle/go.png",
             "http://maps.google.com/mapfiles/kml/paddle/stop.png"]
KMZ_ICONS = ["files/start.png", "files/end.png"]

# A GPX 1.1 schema, where a package of the machine has one: any schema of its namespace.
SCHEMAS = [path for path in glob.glob("/usr/share/**/*.xsd", recursive=True)
           if 'targetNamespace="http://www.topografix.com/GPX/1/1"'
           in pathlib.Path(path).read_text(errors="replace")]


def run(*args, **kwargs):
    return subprocess.run(list(args), capture_output=True, **kwargs)


def kml_path(kml_text):
    """The KML path's segments: lists of (lon, lat, alt texts, when or None); a segment of one
    position is a Point."""
    segments = []
    path = kml_text.split("<name>The Path</name>", 1)[-1].split("\t</Placemark>", 1)[0]
    for m in re.finditer(r"<gx:Track>(.*?)</gx:Track>|<LineString>(.*?)</LineString>|"
                         r"<Point>.*?<coordinates>([^<]*)</coordinates>", path, re.S):
        if m.group(1) is not None:
            whens = re.findall(r"<when>([^<]*)</when>", m.group(1))
            coords = [c.split(" ") for c in re.findall(r"<gx:coord>([^<]*)</gx:coord>",
                                                       m.group(1))]
            segments.append([(c[0], c[1], c[2], w) for c, w in zip(coords, whens)])
        elif m.group(2) is not None:
            coords = re.findall(r"\t([-\d.]+),([-\d.]+),([^\r]*)\r\n", m.group(2))
            segments.append([(c[0], c[1], c[2], None) for c in coords])
        else:
            c = m.group(3).split(",")
            segments.append([(c[0], c[1], c[2], None)])
    return segments


def check_kmz(kmz, kml, kml_text, track_check, kml_summary):
    """What is wrong with the KMZ, or ""."""
    tested = run("unzip", "-t", str(kmz), text=True)
    if tested.returncode != 0:
        return "unzip -t: " + tested.stdout
    with zipfile.ZipFile(kmz) as archive:
        infos = archive.infolist()
        if [i.filename for i in infos] != ["doc.kml"] + KMZ_ICONS:
            return f"entries {[i.filename for i in infos]}"
        if infos[0].compress_type != zipfile.ZIP_DEFLATED:
            return "doc.kml is not deflated"
        if archive.testzip() is not None:
            return "a CRC is wrong: " + archive.testzip()
        if any(i.date_time != (2026, 1, 1, 0, 0, 0) for i in infos):
            return "an entry's time is not the fixed one"
        for icon in KMZ_ICONS:
            if not archive.read(icon).startswith(b"\x89PNG\r\n\x1a\n"):
                return icon + " is no PNG"
        document = archive.read("doc.kml").decode("utf-8")
    expected = kml_text
    for web, own in zip(WEB_ICONS, KMZ_ICONS):
        expected = expected.replace(f"<href>{web}</href>", f"<href>{own}</href>")
    if document != expected:
        return "doc.kml is not the KML document with the KMZ's icons"
    checked = run(track_check, str(kmz), text=True)
    summary = checked.stdout.strip().split(": ", 1)[-1]
    if checked.returncode != 0 or summary != kml_summary:
        return f"libkml's KmzFile read '{summary}', the KML file '{kml_summary}'"
    gdal = [run("ogrinfo", "--config", "GDAL_SKIP", "KML", "-ro", "-al", str(path), text=True)
            for path in (kmz, kml)]
    if "using driver `LIBKML' successful" not in gdal[0].stdout:
        return "GDAL's LIBKML driver cannot open it: " + gdal[0].stdout + gdal[0].stderr

    def features(out):
        return [line for line in out.splitlines() if line.startswith("  ") and "Style" not in line]
    if features(gdal[0].stdout) != features(gdal[1].stdout):
        return "GDAL reads other features from the KMZ than from the KML file"
    return ""


def gdal_gpx(gpx):
    """The GPX driver's track points: (lon, lat, time or None), and its track count."""
    out = run("ogrinfo", "-ro", "-al", str(gpx), text=True).stdout
    if "using driver `GPX' successful" not in out:
        return None, 0
    points = []
    layer = None
    for line in out.splitlines():
        if line.startswith("Layer name: "):
            layer = line[len("Layer name: "):]
        elif layer == "track_points" and line.startswith("OGRFeature("):
            points.append({})
        elif layer == "track_points" and (m := re.match(r"  time \(DateTime\) = (.*)", line)):
            points[-1]["time"] = m.group(1)
        elif layer == "track_points" and (m := re.match(r"  POINT(?: Z)? \(([-+\d.eE]+) ([-+\d.eE]+)", line)):
            points[-1]["lon"], points[-1]["lat"] = float(m.group(1)), float(m.group(2))
    return points, out.count("OGRFeature(tracks)")


def gdal_time(when):
    m = re.match(r"(\d+)-(\d+)-(\d+)T(\d+:\d+:\d+)", when)
    return f"{m.group(1)}/{m.group(2)}/{m.group(3)} {m.group(4)}"


def check_gpx(gpx, segments):
    """What is wrong with the GPX document, read against the KML path's segments, or "". A fix
    at a leap second, which GPX's time cannot hold, is a point without its time."""
    formed = run("xmllint", "--noout", str(gpx), text=True)
    if formed.returncode != 0:
        return "not well-formed: " + formed.stderr
    for schema in SCHEMAS:
        valid = run("xmllint", "--noout", "--schema", schema, str(gpx), text=True)
        if valid.returncode != 0:
            return f"not valid by {schema}: {valid.stderr}"
    with open(gpx, encoding="utf-8") as f:
        parsed = gpxpy.parse(f)
    expected_points = [p for s in segments for p in s]
    if not segments:
        return "" if not parsed.tracks else "a track in a document without one"
    if len(parsed.tracks) != 1:
        return f"{len(parsed.tracks)} tracks"
    read = parsed.tracks[0].segments
    if [len(s.points) for s in read] != [len(s) for s in segments]:
        return (f"gpxpy reads segments of {[len(s.points) for s in read]} points, the KML "
                f"{[len(s) for s in segments]}")
    for segment, kml_segment in zip(read, segments):
        for point, (lon, lat, alt, when) in zip(segment.points, kml_segment):
            if (point.longitude, point.latitude) != (float(lon), float(lat)):
                return f"a point at {point.longitude} {point.latitude}, not {lon} {lat}"
            if point.elevation is not None and point.elevation != float(alt):
                return f"an elevation of {point.elevation}, not {alt}"
            if when is not None:
                expected = datetime.datetime.fromisoformat(when.replace("Z", "+00:00"))
                if point.time != expected:
                    return f"a time of {point.time}, not {when}"
    points, tracks = gdal_gpx(gpx)
    if points is None or tracks != 1:
        return "GDAL's GPX driver does not read one track"
    # GDAL prints 15 significant digits.
    if len(points) != len(expected_points) or not all(
            math.isclose(p.get(k, math.nan), float(e[i]), rel_tol=1e-13, abs_tol=1e-10)
            for p, e in zip(points, expected_points) for k, i in (("lon", 0), ("lat", 1))):
        return "GDAL's GPX driver reads other points"
    for point, (_, _, _, when) in zip(points, expected_points):
        if when is not None and not point.get("time", "").startswith(gdal_time(when)):
            return f"GDAL reads a time of {point.get('time')}, not {when}"
    return ""


def main():
    convert, track_check, fixtures = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    failures = []
    print("GPX schemas at hand:", SCHEMAS or "none; the schema check is skipped")
    for log in sorted(fixtures.glob("*.log")):
        for options in OPTION_SETS:
            case = f"{log.name} {' '.join(options)}"
            outcomes = [shared_documents.convert(convert, options, log, suffix)
                        for suffix in (".kml", ".kmz", ".gpx")]
            kml, kmz, gpx = (outcome.path for outcome in outcomes)
            if any(o.returncode != 0 for o in outcomes):
                failures.append(f"{case}: ostrel-convert failed: {outcomes}")
                continue
            kml_text = kml.read_bytes().decode("utf-8")
            checked = run(track_check, str(kml), text=True)
            kml_summary = checked.stdout.strip().split(": ", 1)[-1]
            if fault := check_kmz(kmz, kml, kml_text, track_check, kml_summary):
                failures.append(f"{case}: KMZ: {fault}")
            again = run(convert, "-q", *options, "-o", "-", "--kmz", str(log))
            if again.stdout != kmz.read_bytes():
                failures.append(f"{case}: a second KMZ, written to a pipe, differs")
            if fault := check_gpx(gpx, kml_path(kml_text)):
                failures.append(f"{case}: GPX: {fault}")
            print(f"{case}: {kml_summary}")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
