#!/usr/bin/env python3
"""Two third-party readers read every coloured KML 2.2 document that the fixtures give, and its
points of --points, and a KMZ holds its legend.

For each log of the fixture folder and each set of options below, ostrel-convert writes a
document whose path is coloured. libkml (through libkml-track-check) must parse it and find
each coloured placemark a MultiGeometry of lines with a Style of its own, whose pieces are the
timed path's pieces each once; their count must be the drawn path's fixes less its segments. GDAL's LIBKML driver must read the same pieces as MULTILINESTRING Z
features in a layer of the field's name, each styled by its bucket. In a KMZ the legend is a PNG
file that zlib inflates to as many rows as it says, named by the ScreenOverlay. The points of
--points stand at the path's positions as libkml reads them, one for each of the track's fixes;
GDAL reads them as POINT Z features of a layer "Fixes", with their time and values as fields.
A coloured track in time is written once: GPSBabel reads its tracks as long as those of the same
document without colours.

Usage: colours-points-readers-test.py OSTREL_CONVERT LIBKML_TRACK_CHECK FIXTURE_FOLDER
"""

import pathlib
import re
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib

import shared_documents

OPTION_SETS = [
    (["--color-by", "speed"], "Speed (km/h)"),
    (["--color-by", "altitude", "--time"], "Altitude (m)"),
    (["--color-by", "fix", "--kmz"], "Fix"),
    (["--color-by", "hdop", "--color-steps", "1,2", "--time", "--split-time", "5min",
      "--split-fix-loss"], "HDOP"),
    (["--color-by", "satellites", "--kmz", "--simplify", "2m", "--split-distance", "500m"],
     "Satellites"),
    (["--color-by", "speed", "--speed-unit", "kn", "--time", "--color-steps", "5,10,20"],
     "Speed (kn)"),
    (["--points", "--time", "--kmz", "--color-by", "fix"], "Fix"),
    (["--points", "--split-distance", "500m"], None),
]


def gpsbabel_length(document):
    """The length, in metres, of the tracks that GPSBabel reads of a KML document, by gpxpy."""
    import gpxpy
    read = pathlib.Path(str(document) + ".gpsbabel.gpx")
    subprocess.run(["gpsbabel", "-i", "kml", "-f", str(document), "-o", "gpx", "-F", str(read)],
                   check=True, capture_output=True)
    with open(read, encoding="utf-8") as f:
        return sum(track.length_2d() for track in gpxpy.parse(f).tracks)


def plain_options(options):
    """The options without colours and points."""
    plain, skip = [], False
    for option in options:
        if skip:
            skip = False
        elif option in ("--color-by", "--color-steps"):
            skip = True
        elif option not in ("--kmz", "--points"):
            plain.append(option)
    return plain


def drawn(convert, options, log):
    """The drawn path's fixes and segments: those of The Path in the KML 2.2 document of the same
    options without colours and points."""
    run = subprocess.run([convert, "-q", "--line-width", "5", *plain_options(options), "-o", "-",
                          str(log)],
                         capture_output=True, text=True, check=True)
    path = run.stdout.split("<name>The Path</name>", 1)[1].split("</Placemark>", 1)[0]
    segments = path.count("<LineString>") + path.count("<gx:Track>") + path.count("<Point>")
    fixes = path.count("<gx:coord>")
    for coordinates in re.findall(r"<coordinates>([^<]*)</coordinates>", path):
        fixes += len(coordinates.split())
    return fixes, segments


def gdal_pieces(document, title):
    """The coloured layer's features as GDAL reads them: the count of their pieces, and what is
    wrong, or ""."""
    run = subprocess.run(["ogrinfo", "--config", "GDAL_SKIP", "KML", "-ro", "-al", str(document)],
                         capture_output=True, text=True)
    if "using driver `LIBKML' successful" not in run.stdout:
        return 0, "GDAL's LIBKML driver cannot open it: " + run.stdout + run.stderr
    layers = run.stdout.split("\nLayer name: ")
    coloured = [layer for layer in layers if layer.startswith(title + "\n")]
    if not coloured:
        return 0, f"no layer named {title}"
    pieces = 0
    for feature in coloured[0].split("\nOGRFeature(")[1:]:
        if not re.search(r"\n  Style = @color-\d+\n", feature):
            return 0, "a coloured feature without its bucket's style: " + feature
        lines = re.search(r"\n  MULTILINESTRING Z \(\((.*)\)\)\n", feature)
        if lines is None:
            return 0, "a coloured feature that is no MULTILINESTRING Z: " + feature
        for line in lines.group(1).split("),("):
            pieces += len(line.split(",")) - 1
    return pieces, ""


def gdal_points(document):
    """The points of the layer "Fixes" as GDAL reads them: their count, and what is wrong, or ""."""
    run = subprocess.run(["ogrinfo", "--config", "GDAL_SKIP", "KML", "-ro", "-al", str(document)],
                         capture_output=True, text=True)
    layers = [layer for layer in run.stdout.split("\nLayer name: ") if layer.startswith("Fixes\n")]
    if not layers:
        return 0, "no layer named Fixes"
    features = layers[0].split("\nOGRFeature(")[1:]
    for feature in features:
        if "\n  POINT Z (" not in feature:
            return 0, "a fix that is no POINT Z: " + feature
    return len(features), ""


def check_legend(kmz):
    """What is wrong with a KMZ's legend, or ""."""
    with zipfile.ZipFile(kmz) as archive:
        document = archive.read("doc.kml").decode()
        href = re.search(r"<ScreenOverlay>.*?<href>([^<]+)</href>", document, re.S)
        if href is None:
            return "no ScreenOverlay with an image"
        png = archive.read(href.group(1))
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        return "the legend is no PNG file"
    width, height = struct.unpack(">II", png[16:24])
    data = b""
    at = 8
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        chunk = png[at + 8:at + 8 + length]
        crc, = struct.unpack(">I", png[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + chunk) != crc:
            return f"the legend's {kind} chunk fails its CRC"
        if kind == b"IDAT":
            data += chunk
        at += 12 + length
    rows = zlib.decompress(data)
    if len(rows) != height * (1 + 4 * width):
        return f"the legend's pixels are not {width} by {height}"
    return ""


def main():
    convert, track_check, fixtures = sys.argv[1], sys.argv[2], pathlib.Path(sys.argv[3])
    failures = []
    for log in sorted(fixtures.glob("*.log")):
        for options, title in OPTION_SETS:
            case = f"{log.name} {' '.join(options)}"
            kmz = "--kmz" in options
            run = shared_documents.convert(convert, options, log, ".kmz" if kmz else ".kml")
            document = run.path
            if run.returncode != 0:
                failures.append(f"{case}: ostrel-convert exit {run.returncode}: {run.stderr}")
                continue
            checked = subprocess.run([track_check, str(document)], capture_output=True,
                                     text=True)
            summary = checked.stdout.strip().split(": ", 1)[-1]
            print(f"{case}: {summary}")
            if checked.returncode != 0:
                failures.append(f"{case}: libkml: {summary}{checked.stderr}")
                continue
            if summary == "empty":
                continue
            fixes, segments = drawn(convert, options, log)
            if "--points" in options:
                found = re.search(r" points (\d+)$", summary)
                if found is None or int(found.group(1)) != fixes:
                    failures.append(f"{case}: libkml found not {fixes} points")
                count, fault = gdal_points(document)
                if fault or count != fixes:
                    failures.append(f"{case}: GDAL read {count} points, not {fixes}: {fault}")
            if title is None:
                continue
            expected = fixes - segments
            found = re.search(r"colours (?:in time )?\d+ (\d+)", summary)
            if found is None or int(found.group(1)) != expected:
                failures.append(f"{case}: libkml found not {expected} coloured pieces")
            pieces, fault = gdal_pieces(document, title)
            if fault:
                failures.append(f"{case}: GDAL: {fault}")
            elif pieces != expected:
                failures.append(f"{case}: GDAL read {pieces} coloured pieces, not {expected}")
            if kmz and expected > 0 and (fault := check_legend(document)):
                failures.append(f"{case}: {fault}")
            plain_run = shared_documents.convert(convert, plain_options(options), log, ".kml")
            assert plain_run.returncode == 0, plain_run.stderr
            plain = plain_run.path
            if "<gx:Track>" in plain.read_text(encoding="utf-8") and expected > 0:
                if "colours in time" not in summary:
                    failures.append(f"{case}: the coloured path in time is no tracks")
                if shutil.which("gpsbabel") and not kmz:
                    coloured, whole = gpsbabel_length(document), gpsbabel_length(plain)
                    if abs(coloured - whole) > 1e-6 * max(1, whole):
                        failures.append(f"{case}: GPSBabel reads {coloured} m of coloured "
                                        f"tracks for {whole} m of the track")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
