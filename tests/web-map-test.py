#!/usr/bin/env python3
"""The web map page (docs/web-map.html) draws a GeoJSON document of ours with Leaflet, in
headless Chromium: for a track of several segments and one of one, the page's count of the
features, lines and positions that Leaflet drew must be the document's, with a piece of line
for each two positions of a line and a marker each for Start and End.

Usage: web-map-test.py OSTREL_CONVERT PAGE LEAFLET_DIST FIXTURE_FOLDER
"""

import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

CASES = [
    ("tunnel-and-days.log", ["--split-fix-loss", "--split-time", "5min"]),
    ("harbour-walk.log", []),
]


def main():
    convert, page, leaflet, fixtures = sys.argv[1:5]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        work = pathlib.Path(work)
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
            run = subprocess.run(
                ["chromium", "--headless", "--no-sandbox", "--disable-gpu",
                 "--allow-file-access-from-files", "--virtual-time-budget=5000", "--dump-dom",
                 f"file://{work}/web-map.html?geojson=track.geojson"],
                capture_output=True, text=True, timeout=120)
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
