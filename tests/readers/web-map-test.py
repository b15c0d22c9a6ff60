#!/usr/bin/env python3
"""The web map page (docs/web-map.html) draws a GeoJSON document of ours with Leaflet, in
headless Chromium: for a track of several segments and one of one, the page's count of the
features, lines and positions that Leaflet drew must be the document's, with a piece of line
for each two positions of a line and a marker each for Start and End. OpenLayers, which takes
the first position's dimension for all of a geometry's, reads a track whose fixes have heights
and lack them, split, with the very coordinates the document holds.

Usage: web-map-test.py OSTREL_CONVERT PAGE LEAFLET_DIST FIXTURE_FOLDER OPENLAYERS_DIST
"""

import html
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

# A page of the test's own: OpenLayers' reading of the track, as JSON in the body's attributes.
OPENLAYERS_PAGE = """<!DOCTYPE html>
<html><head><script src="ol/ol.js"></script></head><body><script>
const request = new XMLHttpRequest();
request.open("GET", "mixed.geojson", false);
request.send();
const features = new ol.format.GeoJSON().readFeatures(JSON.parse(request.responseText));
const track = features[1].getGeometry();
document.body.setAttribute("data-layout", track.getLayout());
document.body.setAttribute("data-coordinates", JSON.stringify(track.getCoordinates()));
</script></body></html>
"""


def sentence(body):
    checksum = 0
    for c in body.encode():
        checksum ^= c
    return "$%s*%02X\r\n" % (body, checksum)


def mixed_heights_log():
    """GGAs a second apart, a third of them without a geoid separation, two gaps of an hour."""
    lines = []
    for i in range(30):
        hour = 12 + i // 10
        geoid = "" if i % 3 == 1 else "46.9"
        lines.append(sentence("GPGGA,%02d00%02d,4807.%03d,N,01131.000,E,1,08,0.9,%d.5,M,%s,M,,"
                              % (hour, i % 10, i * 10, 500 + i, geoid)))
    return "".join(lines)


def chromium(url):
    return subprocess.run(
        ["chromium", "--headless", "--no-sandbox", "--disable-gpu",
         "--allow-file-access-from-files", "--virtual-time-budget=5000", "--dump-dom", url],
        capture_output=True, text=True, timeout=120)


def check_openlayers(convert, openlayers, work):
    """What is wrong with OpenLayers' reading of a track of mixed heights, or ""."""
    shutil.copytree(openlayers, work / "ol")
    (work / "openlayers.html").write_text(OPENLAYERS_PAGE)
    (work / "mixed.log").write_text(mixed_heights_log(), newline="")
    subprocess.run([convert, "-q", "--split-time", "30min", "--date", "2026-03-15", "-o",
                    str(work / "mixed.geojson"), str(work / "mixed.log")], check=True)
    ours = json.loads((work / "mixed.geojson").read_text())["features"][1]["geometry"]
    run = chromium(f"file://{work}/openlayers.html")
    body = re.search(r"<body([^>]*)>", run.stdout)
    read = dict(re.findall(r'data-(\w+)="([^"]*)"', body.group(1))) if body else {}
    if "coordinates" not in read:
        return f"OpenLayers read nothing: {run.stderr[-500:]}"
    coordinates = json.loads(html.unescape(read["coordinates"]))
    if ours["type"] != "MultiLineString" or coordinates != ours["coordinates"]:
        return f"OpenLayers read {coordinates} ({read.get('layout')}), not {ours['coordinates']}"
    print(f"OpenLayers: {read['layout']}, {[len(line) for line in coordinates]} positions")
    return ""


CASES = [
    ("tunnel-and-days.log", ["--split-fix-loss", "--split-time", "5min"]),
    ("harbour-walk.log", []),
]


def main():
    convert, page, leaflet, fixtures, openlayers = sys.argv[1:6]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
        if fault := check_openlayers(convert, openlayers, work):
            failures.append(fault)
        shutil.copy(page, work / "web-map.html")
        shutil.copytree(leaflet, work / "leaflet")
        for log, options in CASES:
            document = work / "track.geojson"
            subprocess.run([convert, "-q", *options, "-o", str(document),
                            str(pathlib.Path(fixtures) / log)], check=True)
            track = json.loads(document.read_text())["features"][1]["geometry"]
            lines = track["coordinates"] if track["type"] == "MultiLineString" else \
                [track["coordinates"]]
            positions = sum(len(line) for line in lines)
            run = chromium(f"file://{work}/web-map.html?geojson=track.geojson")
            body = re.search(r"<body([^>]*)>", run.stdout)
            drawn = dict(re.findall(r'data-(\w+)="([^"]*)"', body.group(1))) if body else {}
            expected = {"features": "3", "lines": str(len(lines)), "positions": str(positions)}
            if drawn != expected:
                failures.append(f"{log}: the page drew {drawn}, not {expected}: "
                                f"{run.stderr[-500:]}")
            # Leaflet's SVG paths: a piece a pair of positions, and Start's and End's markers.
            paths = len(re.findall(r'<path class="leaflet-interactive"', run.stdout))
            pieces = sum(len(line) - 1 for line in lines)
            if paths != pieces + 2:
                failures.append(f"{log}: {paths} paths in the map, not {pieces} pieces and 2 "
                                "markers")
            print(f"{log}: {drawn}, {paths} paths")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
