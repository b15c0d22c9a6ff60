#!/usr/bin/env python3
"""Every KML 2.2 and GPX document of the fixtures is valid by its schema.

For each log of the fixture folder and each set of options below, ostrel-convert (of either
system) writes the KML 2.2 document, the KMZ archive and the GPX document. xmllint checks the GPX document against
Topografix's GPX 1.1 schema, and the KML document and the KMZ's doc.kml against OGC's KML 2.2
schema. That schema knows nothing of Google's gx: extension, which is in no package: the gx
part is checked by libkml (kml22-readers-test.py), and here each gx:Track stands replaced by the
LineString of its coordinates, each gx:MultiTrack by a MultiGeometry, before the check. Both
schemas come out of Debian's packages (scripts/install-deps, group test).

Usage: schema-test.py OSTREL_CONVERT FIXTURE_FOLDER KML22_XSD GPX11_XSD [WINE_RUN]

With WINE_RUN, OSTREL_CONVERT is a Windows build's program, and WINE_RUN runs it.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

OPTION_SETS = [
    [],
    ["--time"],
    ["--time", "--date", "2026-06-01", "--altitude", "absolute", "--extrude"],
    ["--altitude", "relativeToGround", "--line-color", "#00ff00", "--line-width", "3",
     "--range", "2500", "--tilt", "45", "--heading", "90"],
    ["--time", "--not-before", "2020-01-01", "--verify-checksums", "--require-fix"],
    ["--time", "--split-time", "5min", "--split-distance", "2km", "--split-fix-loss"],
    ["--split-distance", "500m", "--simplify", "2m"],
    ["--time", "--split-fix-loss", "--max-points", "3", "--altitude", "absolute"],
    ["--time", "--data", "speed,hdop,satellites", "--speed-unit", "kn"],
    ["--time", "--color-by", "speed", "--points", "--time-zone", "+01:00"],
    ["--color-by", "fix", "--points", "--split-time", "5min"],
    # The view at its lowest: a KML 2.2 tilt is 0 at the least.
    ["--time", "--points", "--split-time", "30min", "--tilt", "-9", "--heading", "-99",
     "--range", "0"],
]


def for_gpx(options):
    """The options without those of a KML document's drawing, which GPX refuses."""
    kept = []
    skip = False
    for option in options:
        if skip:
            skip = False
        elif option in ("--color-by", "--color-steps"):
            skip = True
        elif option != "--points":
            kept.append(option)
    return kept


def plain_kml(text):
    """The document with its gx: elements as plain KML 2.2 draws the same path."""
    text = re.sub(r"\s*<gx:interpolate>[^<]*</gx:interpolate>", "", text)
    text = text.replace("<gx:MultiTrack>", "<MultiGeometry>")
    text = text.replace("</gx:MultiTrack>", "</MultiGeometry>")

    def line_string(track):
        body = track.group(1)
        kept = "".join(re.findall(r"<(?:extrude|altitudeMode)>[^<]*</\w+>", body))
        coordinates = " ".join(",".join(c.split())
                               for c in re.findall(r"<gx:coord>([^<]*)</gx:coord>", body))
        return f"<LineString>{kept}<coordinates>{coordinates}</coordinates></LineString>"

    text = re.sub(r"<gx:Track>(.*?)</gx:Track>", line_string, text, flags=re.S)
    # A Schema's arrays are its fields, each a value for each time of a track.
    text = text.replace("<gx:SimpleArrayField ", "<SimpleField ")
    text = text.replace("</gx:SimpleArrayField>", "</SimpleField>")
    if "gx:" in text.replace('xmlns:gx="http://www.google.com/kml/ext/2.2"', ""):
        raise ValueError("a gx: element without a plain equivalent")
    return text


def invalid(document, schema):
    """What xmllint says is wrong with the document by the schema, or ""."""
    run = subprocess.run(["xmllint", "--noout", "--schema", str(schema), str(document)],
                         capture_output=True, text=True)
    return "" if run.returncode == 0 else run.stderr.strip()


def batch(command, folder, options):
    """Runs ostrel-convert on every log of the folder at once, in the folder: each document is
    written beside its log. The error, or ""."""
    logs = sorted(path.name for path in folder.glob("*.log"))
    run = subprocess.run([*command, "-q", *options, *logs], cwd=folder, capture_output=True)
    return "" if run.returncode == 0 else f"ostrel-convert failed: {run.stderr.decode()}"


def main():
    convert, fixtures = sys.argv[1], pathlib.Path(sys.argv[2])
    kml_schema, gpx_schema = pathlib.Path(sys.argv[3]), pathlib.Path(sys.argv[4])
    # A Windows build's program runs through the script that runs it under Wine.
    command = [os.path.abspath(program) for program in [*sys.argv[5:], convert]]
    for schema in (kml_schema, gpx_schema):
        if not schema.is_file():
            print(f"FAILED: no schema {schema}: scripts/install-deps test fetches it")
            return 1
    failures = []
    checked = 0
    logs = sorted(fixtures.glob("*.log"))
    with tempfile.TemporaryDirectory() as work:
        for number, options in enumerate(OPTION_SETS):
            folder = pathlib.Path(work) / str(number)
            folder.mkdir()
            for log in logs:
                shutil.copy(log, folder)
            # The width that is the default makes a KML 2.2 document of any option set.
            kml22 = options if "--line-width" in options else options + ["--line-width", "5"]
            faults = [batch(command, folder, chosen)
                      for chosen in (kml22, options + ["--kmz"], for_gpx(options) + ["--gpx"])]
            if any(faults):
                failures += [f"{' '.join(options)}: {fault}" for fault in faults if fault]
                continue
            plain = folder / "plain.kml"
            for log in logs:
                case = f"{log.name} {' '.join(options)}"
                document = folder / log.name
                kml, kmz, gpx = (document.with_name(f"{log.name}.{kind}")
                                 for kind in ("kml", "kmz", "gpx"))
                for name, text in (("KML", kml.read_text(encoding="utf-8")),
                                   ("KMZ", zipfile.ZipFile(kmz).read("doc.kml").decode())):
                    plain.write_text(plain_kml(text), encoding="utf-8")
                    if fault := invalid(plain, kml_schema):
                        failures.append(f"{case}: {name}: {fault}")
                if fault := invalid(gpx, gpx_schema):
                    failures.append(f"{case}: GPX: {fault}")
                checked += 1
    print(f"{checked} logs and option sets, each a KML, a KMZ and a GPX document")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
