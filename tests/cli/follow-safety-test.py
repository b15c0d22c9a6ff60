#!/usr/bin/env python3
"""What no name, reader or stop may do to a follow: write over a file of its own, share its
document with another run, lose fixes at a stop or in a rewrite, or show a name raw.

Each case runs the real ostrel-convert on small logs of its own. The refused runs must leave
every file as it was; the stops must end with the document of the whole log (or, stopped twice,
within a second and with exit 130). The large stop case follows a log of about 1 GB (100 MB in
the sanitized build, which runs several times slower) and compares the last document with a
direct conversion of the same log.

Usage: follow-safety-test.py OSTREL_CONVERT plain|sanitized
"""

import importlib.machinery
import os
import pathlib
import random
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import types
import unittest

# The follow's own test gives the fixtures and the helpers.
_loader = importlib.machinery.SourceFileLoader(
    "follow_test", os.path.join(os.path.dirname(os.path.abspath(__file__)), "follow-test.py"))
follow_test = types.ModuleType(_loader.name)
follow_test.__file__ = _loader.path
_loader.exec_module(follow_test)

sentence = follow_test.sentence
fixes = follow_test.fixes
document_text = follow_test.document_text
wait_for = follow_test.wait_for
Follow = follow_test.Follow

PROGRAM = None
LARGE_BYTES = None
# How soon a second stop ends the follow: a second, and more in the sanitized build, whose
# allocator takes a second of its own to free the follow's reserved list of fixes.
SECOND_STOP_SECONDS = None
# Fixes of a walk whose simplification takes some seconds.
WALK_FIXES = None
WAIT = 20
USAGE = "\nTry 'ostrel-convert --help'.\n"


def direct(log, options, work, name=None):
    out = work / "direct.kml"
    subprocess.run([PROGRAM, "-q", *options, str(log), "-o", str(out)], check=True)
    text = document_text(out, options)
    out.unlink()
    return text if name is None else follow_test.renamed(text, log, name)


def without_stretch(err):
    """Standard error without the note that a loaded machine may add (the refresh stretched),
    nor those on the receiver's data and the track's statistics, which the tests of the
    follow's own notes leave be."""
    return "".join(line for line in err.splitlines(True)
                   if "writing the document took" not in line and ": the fixes carry " not in line
                   and ": the track: " not in line)


def read_to_end(pid, log):
    """Whether the process has read the file `log` to its end, by its descriptor's offset."""
    size = log.stat().st_size
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            if os.readlink(f"/proc/{pid}/fd/{fd}") == str(log):
                with open(f"/proc/{pid}/fdinfo/{fd}") as info:
                    if int(info.readline().split()[1]) >= size:
                        return True
        except (FileNotFoundError, ValueError, IndexError):
            pass
    return False


def zigzag(count):
    """GGA sentences of a zig-zag whose swing decays: Douglas-Peucker's slowest shape for its
    plain rule, each span split next to its start."""
    lines = []
    amplitude = 0.5  # degrees
    for i in range(count):
        seconds = i % 86400
        clock = "%02d%02d%02d.00" % (seconds // 3600, seconds // 60 % 60, seconds % 60)
        latitude = 10 + (amplitude if i % 2 else -amplitude)
        amplitude *= 0.9998
        lat_minutes = (latitude - int(latitude)) * 60
        longitude = 20 + i * 1e-4
        lon_minutes = (longitude - int(longitude)) * 60
        lines.append(sentence("GPGGA,%s,%02d%08.5f,N,%03d%08.5f,E,1,08,0.9,10.0,M,46.9,M,,"
                              % (clock, int(latitude), lat_minutes, int(longitude), lon_minutes)))
    return "".join(lines)


def random_walk(count):
    """GGA sentences without checksums of a random walk of steps of about 5 m: a track whose
    simplification takes a second or more from some millions of fixes on."""
    walk = random.Random(1)
    # A second each, so that each sentence is a fix of its own.
    clocks = ["%02d%02d%02d" % (s // 3600, s // 60 % 60, s % 60) for s in range(86400)]
    latitude, longitude = 0.0, 0.0
    lines = []
    for i in range(count):
        latitude += walk.uniform(-4.5e-5, 4.5e-5)
        longitude += walk.uniform(-4.5e-5, 4.5e-5)
        lines.append("$GPGGA,%s,48%07.4f,N,011%07.4f,E,1,08,0.9,10.0,M,46.9,M,,\r\n"
                     % (clocks[i % 86400], 30 + latitude * 60, 30 + longitude * 60))
    return "".join(lines)


class InWorkFolder(unittest.TestCase):
    """A test in a folder of its own, removed afterwards."""

    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="ostrel-safety-"))

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)


class RefusedRunsTest(InWorkFolder):
    """Runs that would write a file of their own: a usage error naming both, nothing written."""

    def test_files_that_are_one(self):
        log = self.work / "d.log"
        log.write_text(fixes(0, 3), newline="")
        (self.work / "link.log").symlink_to("d.log")
        before = log.read_bytes()
        cases = [
            (["--follow", "--network-link", "d.log", "-o", "d.kml", "d.log"],
             "the network link 'd.log' is the log 'd.log'"),
            (["--follow", "--network-link", "x.kml", "-o", "x.kml", "d.log"],
             "the network link 'x.kml' is the document 'x.kml'"),
            (["--follow", "--network-link", "./x.kml", "-o", "x.kml", "d.log"],
             "the network link './x.kml' is the document 'x.kml'"),
            (["--follow", "--network-link", "link.log", "-o", "x.kml", "d.log"],
             "the network link 'link.log' is the log 'd.log'"),
            (["--follow", "-o", "link.log", "d.log"], "the document 'link.log' is the log 'd.log'"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                run = subprocess.run([PROGRAM, *args], cwd=self.work, capture_output=True,
                                     text=True, timeout=WAIT)
                self.assertEqual((run.returncode, run.stderr),
                                 (2, "ostrel-convert: " + message +
                                  ": give each file a name of its own" + USAGE))
                self.assertEqual(log.read_bytes(), before)
                self.assertEqual(sorted(p.name for p in self.work.iterdir()),
                                 ["d.log", "link.log"])

    def test_a_device_needs_output(self):
        master, slave = os.openpty()
        try:
            device = os.ttyname(slave)
            for args in (["--follow", device], [device]):
                with self.subTest(args=args):
                    run = subprocess.run([PROGRAM, *args], cwd=self.work, capture_output=True,
                                         text=True, timeout=WAIT)
                    self.assertEqual((run.returncode, run.stderr),
                                     (2, "ostrel-convert: the log '%s' is a device: give "
                                      "--output, the file to write" % device + USAGE))
        finally:
            os.close(slave)
            os.close(master)
        self.assertFalse(os.path.exists(device + ".kml"))

    def test_names_reach_the_terminal_escaped(self):
        run = subprocess.run([PROGRAM, "a\nb\033[2J.log"], cwd=self.work, capture_output=True,
                             text=True, timeout=WAIT)
        self.assertEqual((run.returncode, run.stderr),
                         (1, "ostrel-convert: a\\nb\\033[2J.log: The system cannot find the file "
                          "specified.\n"))


class HeldDocumentTest(InWorkFolder):
    """A follow's document is its own for as long as the follow lasts."""

    def test_no_other_run_writes_it(self):
        first = self.work / "first.log"
        second = self.work / "second.log"
        first.write_text(fixes(0, 4), newline="")
        second.write_text(fixes(50, 2), newline="")
        kml = self.work / "live.kml"
        follow = Follow(["--follow", "--refresh", "0.2", str(first), "-o", str(kml)], self.work)
        expected = direct(first, [], self.work, str(first))
        wait_for(lambda: document_text(kml, []) == expected, "the follow's document")
        busy = ("The process cannot access the file because it is being used by another "
                "process.")
        for args in (["--follow", str(second), "-o", "live.kml"],
                     ["--follow", str(second), "-o", "./sub/../live.kml"],
                     [str(second), "-o", "live.kml"]):
            with self.subTest(args=args):
                (self.work / "sub").mkdir(exist_ok=True)
                run = subprocess.run([PROGRAM, *args], cwd=self.work, capture_output=True,
                                     text=True, timeout=WAIT)
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertTrue(run.stderr.endswith(busy + "\n"), run.stderr)
                self.assertEqual(document_text(kml, []), expected)
        with open(first, "a", newline="") as log:
            log.write(fixes(4, 3))
        status, err = follow.stop()
        self.assertEqual((status, without_stretch(err)), (0, ""))
        self.assertEqual(document_text(kml, []), direct(first, [], self.work, str(first)))
        # Once the follow has ended, the name is free again.
        run = subprocess.run([PROGRAM, "-q", str(second), "-o", "live.kml"], cwd=self.work,
                             capture_output=True, text=True, timeout=WAIT)
        self.assertEqual(run.returncode, 0, run.stderr)


class StopsAndRewritesTest(InWorkFolder):
    def test_a_log_rewritten_past_where_it_was_read(self):
        log = self.work / "boat.log"
        kml = self.work / "boat.kml"
        log.write_text(fixes(0, 10), newline="")
        follow = Follow(["--follow", "--refresh", "0.2", "--time", str(log), "-o", str(kml)],
                        self.work)
        options = ["--time"]
        wait_for(lambda: document_text(kml, options) ==
                 direct(log, options, self.work, str(log)), "the first ten fixes")
        # One write of thirty other fixes, longer than the ten: no truncation is ever seen.
        with open(log, "r+", newline="") as f:
            f.write(fixes(100, 30))
        both = self.work / "both.log"
        both.write_text(fixes(0, 10) + fixes(100, 30), newline="")
        expected = direct(both, options, self.work, str(log))
        wait_for(lambda: document_text(kml, options) == expected, "all forty fixes")
        status, err = follow.stop()
        self.assertEqual((status, without_stretch(err)),
                         (0, "ostrel-convert: %s: the log was written again from its start: "
                          "reading it again from there\n" % log))

    def test_sighup_writes_the_last_document(self):
        log = self.work / "walk.log"
        kml = self.work / "walk.kml"
        log.write_text(fixes(0, 3), newline="")
        follow = Follow(["--follow", "--refresh", "3600", str(log), "-o", str(kml)], self.work)
        wait_for(lambda: kml.exists(), "the first document")
        with open(log, "a", newline="") as f:
            f.write(fixes(3, 4))
        time.sleep(0.3)
        status, err = follow.stop(signal.SIGHUP)
        self.assertEqual((status, without_stretch(err)), (0, ""))
        self.assertEqual(document_text(kml, []), direct(log, [], self.work, str(log)))

    def test_a_log_that_becomes_a_folder_is_waited_for(self):
        log = self.work / "car.log"
        kml = self.work / "car.kml"
        log.write_text(fixes(0, 3), newline="")
        follow = Follow(["--follow", "--refresh", "0.2", str(log), "-o", str(kml)], self.work)
        wait_for(lambda: kml.exists(), "the first document")
        log.unlink()
        log.mkdir()
        time.sleep(0.5)
        log.rmdir()
        log.write_text(fixes(10, 2), newline="")
        both = self.work / "both.log"
        both.write_text(fixes(0, 3) + fixes(10, 2), newline="")
        expected = direct(both, [], self.work, str(log))
        wait_for(lambda: document_text(kml, []) == expected, "the new file's fixes")
        status, err = follow.stop()
        self.assertEqual(status, 0, err)
        self.assertEqual(without_stretch(err).splitlines(),
                         ["ostrel-convert: %s: the log's name now names a folder: waiting for a "
                          "file of that name again" % log,
                          "ostrel-convert: %s: the log was replaced: reading the new one from "
                          "its start" % log])

    def test_a_stop_reads_the_whole_log_however_large(self):
        log = self.work / "week.log"
        kml = self.work / "week.kml"
        block = fixes(0, 2000)
        with open(log, "w", newline="") as f:
            for _ in range(max(1, LARGE_BYTES // len(block))):
                f.write(block)
        options = ["--time", "--simplify", "1m"]
        follow = Follow(["--follow", *options, str(log), "-o", str(kml)], self.work)
        time.sleep(0.3)  # a fraction of the reading
        self.assertIsNone(follow.process.poll())
        status, err = follow.stop()
        self.assertEqual(status, 0, err)
        self.assertEqual(document_text(kml, options), direct(log, options, self.work, str(log)))

    def test_a_second_stop_ends_a_long_simplification_at_once(self):
        log = self.work / "walk.log"
        kml = self.work / "walk.kml"
        log.write_text(random_walk(WALK_FIXES), newline="")
        follow = Follow(["--follow", "--simplify", "1m", str(log), "-o", str(kml)], self.work)
        # Once the whole log is read, the first document's simplification has begun.
        wait_for(lambda: read_to_end(follow.process.pid, log), "the log read", timeout=120)
        time.sleep(0.3)
        self.assertIsNone(follow.process.poll())
        follow.process.send_signal(signal.SIGINT)
        time.sleep(1)  # into the last document's, with nothing left to read
        self.assertIsNone(follow.process.poll())
        stopped = time.monotonic()
        follow.process.send_signal(signal.SIGINT)
        status, err = follow.finish()
        self.assertLess(time.monotonic() - stopped, SECOND_STOP_SECONDS)
        self.assertEqual(status, 130, err)
        self.assertEqual(err, "ostrel-convert: %s: stopped again while the last document was "
                              "written: the one before it stays\n" % log)
        self.assertFalse(kml.exists())

    def test_a_second_stop_ends_every_document_at_once(self):
        # A log whose documents take a while to write: the stops come as the first one is
        # written, the second while it or the last one is cut short, and it ends the follow at
        # once, for every kind of document.
        log = self.work / "drive.log"
        block = fixes(0, 2000)
        with open(log, "w", newline="") as f:
            for _ in range(max(1, LARGE_BYTES // 10 // len(block))):
                f.write(block)
        for options in ([], ["--time"], ["--time", "--points"], ["--kmz"], ["--gpx"],
                        ["--geojson"]):
            with self.subTest(options=options):
                kml = self.work / ("drive" + follow_test.extension(options))
                follow = Follow(["--follow", *options, str(log), "-o", str(kml)], self.work)
                wait_for(lambda: read_to_end(follow.process.pid, log), "the log read",
                         timeout=120)
                self.assertIsNone(follow.process.poll())
                follow.process.send_signal(signal.SIGINT)
                time.sleep(0.02)
                stopped = time.monotonic()
                follow.process.send_signal(signal.SIGINT)
                status, err = follow.finish()
                self.assertLess(time.monotonic() - stopped, SECOND_STOP_SECONDS, err)
                self.assertEqual(status, 130, err)
                self.assertRegex(err, r"^ostrel-convert: %s: stopped again (while|before) the last "
                                      r"document was written: the one before it stays" % log)


class SilentGpsdTest(InWorkFolder):
    def test_a_gpsd_that_says_nothing_is_noted(self):
        server = socket.socket()
        server.bind(("127.0.0.1", 0))
        server.listen(1)
        port = server.getsockname()[1]
        accepted = []
        threading.Thread(target=lambda: accepted.append(server.accept()), daemon=True).start()
        try:
            address = "gpsd://127.0.0.1:%d" % port
            follow = Follow([address, "-o", "live.kml"], self.work)
            time.sleep(6)
            status, err = follow.stop()
            self.assertEqual(status, 0, err)
            self.assertEqual(without_stretch(err), "ostrel-convert: {0}: connected to gpsd at 127.0.0.1:{1}; no "
                                  "sentence yet\nostrel-convert: {0}: no position found; the "
                                  "document has no track\n".format(address, port))
        finally:
            server.close()
            for connection, _ in accepted:
                connection.close()


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    plain = sys.argv.pop(1) == "plain"
    LARGE_BYTES = 10**9 if plain else 10**8
    # The sanitized build, in the whole suite run in parallel, takes up to 5 s to end on a machine
    # that CI loads; the plain build's bound is the one that tells.
    SECOND_STOP_SECONDS = 1 if plain else 10
    # Enough fixes that the last document's simplification outlasts the second stop's second.
    WALK_FIXES = 4_000_000 if plain else 1_000_000
    follow_test.PROGRAM = PROGRAM
    unittest.main(verbosity=2)
