#!/usr/bin/env python3
"""ostrel-convert --follow, run as a user runs it, on real files, a pseudo-terminal and gpsd.

A growing log: the test appends fixes in steps (some cut in the middle of a line) while the
program follows it with --refresh 0.2. After each step the document, within a bounded wait,
is what a conversion of the log so far writes. A reader polls the document all along, and every
read must be a complete, well-formed document (Python's expat parser reads it). SIGTERM ends the
follow with exit 0 and the whole log's document. A truncated and a replaced (rotated) log are
said so once, and the fixes before stay. A serial receiver is a pseudo-terminal pair that the
test opens: sentences written at one end reach the document, and closing that end ends the
follow. gpsd is Debian's real one, run by gpsfake on a port of the test's own on the loopback
address, replaying a fixture; the document ends as the direct conversion of the fixture's track.

Usage: follow-test.py OSTREL_CONVERT
"""

import functools
import os
import pathlib
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse
import xml.etree.ElementTree as ElementTree
import zipfile

PROGRAM = None
WAIT = 20  # seconds that a document may take to catch up, at most

KML = "{http://www.opengis.net/kml/2.2}"


def sentence(body):
    checksum = functools.reduce(lambda a, c: a ^ ord(c), body, 0)
    return "$%s*%02X\r\n" % (body, checksum)


def fix_lines(i, day="171226"):
    """The GGA and RMC sentences of fix i: one a second, going north-east."""
    seconds = 10 * 3600 + i
    clock = "%02d%02d%02d.00" % (seconds // 3600, seconds // 60 % 60, seconds % 60)
    lat = "4807.%03d" % (i % 1000)
    lon = "01131.%03d" % ((2 * i) % 1000)
    return (sentence("GPGGA,%s,%s,N,%s,E,1,08,0.9,%d.5,M,46.9,M,," % (clock, lat, lon, 500 + i))
            + sentence("GPRMC,%s,A,%s,N,%s,E,022.4,084.4,%s,003.1,W" % (clock, lat, lon, day)))


def fixes(first, count):
    return "".join(fix_lines(i) for i in range(first, first + count))


def renamed(text, log, name):
    """A document of the log `log` as that of the log `name`: its path, and its name, the file
    name without its folders (a stream's address whole)."""
    shown = name if "://" in name else os.path.basename(name) or name
    return (text.replace(str(log), name)
            .replace(">%s<" % os.path.basename(str(log)), ">%s<" % shown)
            .replace('"name": "%s"' % os.path.basename(str(log)), '"name": "%s"' % shown))


def direct(log_text, options, name, work):
    """The document that a conversion of the whole log writes, under the follow's log name."""
    log = work / "direct.log"
    log.write_bytes(log_text.encode())
    out = work / ("direct" + extension(options))
    subprocess.run([PROGRAM, "-q", *options, str(log), "-o", str(out)], check=True)
    return renamed(document_text(out, options), log, name)


def extension(options):
    return (".gpx" if "--gpx" in options else ".kmz" if "--kmz" in options
            else ".geojson" if "--geojson" in options else ".kml")


def document_text(path, options):
    data = pathlib.Path(path).read_bytes()
    if "--kmz" in options:
        with zipfile.ZipFile(path) as archive:
            if archive.testzip() is not None:
                raise ValueError("a bad entry")
            data = archive.read("doc.kml")
    ElementTree.fromstring(data)
    return data.decode()


class Poller(threading.Thread):
    """Reads the document again and again until stopped; counts the reads and the bad ones."""

    def __init__(self, path, options):
        super().__init__(daemon=True)
        self.path, self.options = path, options
        self.reads, self.bad, self.stopped = 0, [], threading.Event()

    def run(self):
        while not self.stopped.is_set():
            if os.path.exists(self.path):
                try:
                    document_text(self.path, self.options)
                    self.reads += 1
                except FileNotFoundError:
                    pass
                except Exception as error:  # a half-written or ill-formed document
                    self.bad.append(repr(error))
            time.sleep(0.002)

    def stop(self):
        self.stopped.set()
        self.join()


class Follow:
    """ostrel-convert --follow running in the background."""

    def __init__(self, args, cwd):
        self.process = subprocess.Popen([PROGRAM, *args], cwd=cwd, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def stop(self, sig=signal.SIGTERM):
        if self.process.poll() is None:
            self.process.send_signal(sig)
        return self.finish()

    def finish(self, timeout=WAIT):
        out, err = self.process.communicate(timeout=timeout)
        return self.process.returncode, err.decode()


def wait_for(predicate, what, timeout=WAIT):
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        try:
            last = predicate()
            if last is True:
                return
        except (FileNotFoundError, ElementTree.ParseError, zipfile.BadZipFile, KeyError):
            pass
        time.sleep(0.05)
    raise AssertionError("waited %d s for %s" % (timeout, what))


class FollowTest(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="ostrel-follow-"))

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def expect_document(self, kml, log_text, options, name):
        expected = direct(log_text, options, name, self.work)
        wait_for(lambda: document_text(kml, options) == expected,
                 "the document of %d bytes of log" % len(log_text))

    def test_growing_log_is_always_a_whole_document(self):
        for options in ([], ["--time"], ["--gpx"], ["--kmz", "--split-time", "5s"],
                        ["--time", "--simplify", "1m"]):
            with self.subTest(options=options):
                log = self.work / "drive.log"
                kml = self.work / ("drive" + extension(options))
                text = fixes(0, 5)
                log.write_text(text, newline="")
                follow = Follow(["--follow", "--refresh", "0.2", *options, str(log),
                                 "-o", str(kml)], self.work)
                poller = Poller(kml, options)
                poller.start()
                self.expect_document(kml, text, options, str(log))
                for step in range(4):
                    more = fixes(5 + 7 * step, 7)
                    # A line cut in two: the first half waits for the rest.
                    with open(log, "a", newline="") as f:
                        f.write(more[:100])
                        f.flush()
                        time.sleep(0.3)
                        f.write(more[100:])
                    text += more
                    self.expect_document(kml, text, options, str(log))
                status, err = follow.stop()
                poller.stop()
                self.assertEqual(status, 0, err)
                self.assertEqual(document_text(kml, options),
                                 direct(text, options, str(log), self.work))
                self.assertEqual(poller.bad, [])
                self.assertGreater(poller.reads, 20)
                kml.unlink()

    def test_sigint_writes_the_last_fixes_before_the_refresh_is_due(self):
        log = self.work / "walk.log"
        kml = self.work / "walk.kml"
        log.write_text(fixes(0, 3), newline="")
        follow = Follow(["--follow", "--refresh", "3600", str(log), "-o", str(kml)], self.work)
        self.expect_document(kml, fixes(0, 3), [], str(log))
        with open(log, "a", newline="") as f:
            f.write(fixes(3, 4))
        time.sleep(0.5)
        status, err = follow.stop(signal.SIGINT)
        self.assertEqual((status, err), (0, ""))
        self.assertEqual(document_text(kml, []), direct(fixes(0, 7), [], str(log), self.work))

    def test_truncated_and_rotated_logs_are_read_from_their_start(self):
        for change in ("truncated", "replaced"):
            with self.subTest(change=change):
                log = self.work / "boat.log"
                kml = self.work / "boat.kml"
                log.write_text(fixes(0, 6), newline="")
                follow = Follow(["--follow", "--refresh", "0.2", "--time", str(log),
                                 "-o", str(kml)], self.work)
                self.expect_document(kml, fixes(0, 6), ["--time"], str(log))
                if change == "truncated":
                    log.write_text("", newline="")
                    time.sleep(0.5)
                else:
                    log.rename(self.work / "boat.log.1")
                log.write_text(fixes(100, 4), newline="")
                # The fixes of the old content stay in the document.
                self.expect_document(kml, fixes(0, 6) + fixes(100, 4), ["--time"], str(log))
                status, err = follow.stop()
                self.assertEqual(status, 0, err)
                lines = err.splitlines()
                self.assertEqual(len([line for line in lines if change in line]), 1, err)
                self.assertIn("ostrel-convert: %s: the log was %s" % (log, change), err)
                for leftover in self.work.glob("boat.log*"):
                    leftover.unlink()
                kml.unlink()

    def test_network_link_points_at_the_document(self):
        folder = self.work / "other folder"
        folder.mkdir()
        log = self.work / "drive.log"
        log.write_text(fixes(0, 3), newline="")
        cases = [
            (["--network-link", "live.kml"], "live.kml", "drive.kml", "drive.kml", None),
            (["--network-link", "live.kml", "--fly-to", "--refresh", "0.5"], "live.kml",
             "drive.kml", "drive.kml", "1"),
            (["--network-link", str(folder / "live.kml")], str(folder / "live.kml"),
             "drive & co.kml",
             "file://" + urllib.parse.quote(os.path.realpath(self.work / "drive & co.kml"),
                                            safe="/:-._~"), None),
        ]
        for args, link, document, href, fly in cases:
            with self.subTest(args=args):
                follow = Follow(["--follow", "--refresh", "0.2", *args, str(log),
                                 "-o", document], self.work)
                linkPath = self.work / link
                wait_for(lambda: linkPath.exists(), "the network link")
                status, err = follow.stop()
                self.assertEqual(status, 0, err)
                root = ElementTree.parse(linkPath).getroot()
                network = root.find(KML + "NetworkLink")
                self.assertEqual(network.findtext(KML + "Link/" + KML + "href"), href)
                self.assertEqual(network.findtext(KML + "Link/" + KML + "refreshMode"),
                                 "onInterval")
                refresh = args[args.index("--refresh") + 1] if "--refresh" in args else "0.2"
                self.assertEqual(network.findtext(KML + "Link/" + KML + "refreshInterval"),
                                 refresh)
                self.assertEqual(network.findtext(KML + "flyToView"), fly)
                linkPath.unlink()
                (self.work / document).unlink()

    def test_a_write_failure_ends_the_follow_with_one_message(self):
        folder = self.work / "out"
        folder.mkdir()
        log = self.work / "drive.log"
        log.write_text(fixes(0, 3), newline="")
        kml = folder / "drive.kml"
        follow = Follow(["--follow", "--refresh", "0.2", str(log), "-o", str(kml)], self.work)
        self.expect_document(kml, fixes(0, 3), [], str(log))
        shutil.rmtree(folder)
        with open(log, "a", newline="") as f:
            f.write(fixes(3, 2))
        status, err = follow.finish()
        self.assertEqual(status, 1)
        self.assertEqual(len(err.splitlines()), 1, err)
        self.assertTrue(err.startswith("ostrel-convert: %s: " % kml), err)

    def test_serial_receiver_through_a_pseudo_terminal(self):
        master, slave = os.openpty()
        device = os.ttyname(slave)
        kml = self.work / "receiver.kml"
        follow = Follow(["--follow", "--refresh", "0.2", "--baud", "4800", "--time", device,
                         "-o", str(kml)], self.work)
        # The device is open and in raw mode once the first document is there.
        wait_for(lambda: kml.exists(), "the first document")
        text = ""
        for step in range(3):
            more = fixes(10 * step, 5)
            os.write(master, more.encode())
            text += more
            self.expect_document(kml, text, ["--time"], device)
        os.close(slave)
        os.close(master)  # the receiver unplugged
        status, err = follow.finish()
        self.assertEqual(status, 0, err)
        self.assertIn("ostrel-convert: %s: the device went away" % device, err)
        self.assertEqual(document_text(kml, ["--time"]),
                         direct(text, ["--time"], device, self.work))

    def test_a_log_that_cannot_be_read_gets_one_message(self):
        (self.work / "folder").mkdir()
        for log, message in [("missing.log", "The system cannot find the file specified."),
                             ("folder", "is a folder, not a log")]:
            with self.subTest(log=log):
                run = subprocess.run([PROGRAM, "--follow", log, "-o", "out.kml"], cwd=self.work,
                                     capture_output=True, text=True, timeout=WAIT)
                self.assertEqual((run.returncode, run.stderr),
                                 (1, "ostrel-convert: %s: %s\n" % (log, message)))
                self.assertFalse((self.work / "out.kml").exists())

    def test_usage_errors(self):
        log = self.work / "a.log"
        log.write_text(fixes(0, 2), newline="")
        cases = [
            (["--refresh", "1", str(log)], "--refresh is for --follow, which is not given"),
            (["--follow", "--refresh", "0.1", str(log)],
             "invalid --refresh '0.1': a number of seconds from 0.2 to 86400 (a day)"),
            (["--follow", "--refresh", "2s", str(log)],
             "invalid --refresh '2s': a number of seconds from 0.2 to 86400 (a day)"),
            (["--follow", "--refresh", "99999999999", str(log)],
             "invalid --refresh '99999999999': a number of seconds from 0.2 to 86400 (a day)"),
            (["--follow", "--baud", "4800", str(log)],
             "--baud is for a serial device, which '%s' is not" % log),
            (["gpsd://::1", "-o", "x.kml"],
             "invalid gpsd address 'gpsd://::1': an IPv6 address goes in brackets, as in "
             "gpsd://[::1]:2947"),
            (["--follow", "--baud", "1234", str(log)],
             "invalid --baud '1234': a line speed such as 4800, 9600, 38400 or 115200"),
            (["--follow", "--fly-to", str(log)],
             "--fly-to is for --network-link, which is not given"),
            (["--follow", str(log), str(log)], "--follow takes one LOG only"),
            (["--follow", str(log), "-o", "-"],
             "--follow writes a file again and again, not standard output"),
            (["--follow", "-"], "--follow of standard input needs --output, the file to write"),
            (["gpsd://"], "--follow of gpsd needs --output, the file to write"),
            (["gpsd://host:0", "-o", "x.kml"],
             "invalid gpsd address 'gpsd://host:0': the port is a number from 1 to 65535"),
            (["gpsd://host:", "-o", "x.kml"],
             "invalid gpsd address 'gpsd://host:': the port is a number from 1 to 65535"),
            (["gpsd://[::1", "-o", "x.kml"], "invalid gpsd address 'gpsd://[::1': gpsd://HOST[:PORT]"),
            # Well-formed addresses, refused for want of --output.
            (["gpsd://[::1]"], "--follow of gpsd needs --output, the file to write"),
            (["gpsd://[::1]:2947/"], "--follow of gpsd needs --output, the file to write"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                run = subprocess.run([PROGRAM, *args], cwd=self.work, capture_output=True,
                                     text=True, timeout=WAIT)
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stderr.splitlines()[0], "ostrel-convert: " + message)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@unittest.skipUnless(shutil.which("gpsfake"), "gpsfake (gpsd-clients) is not installed")
class GpsdTest(unittest.TestCase):
    def setUp(self):
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="ostrel-gpsd-"))

    def tearDown(self):
        shutil.rmtree(self.work, ignore_errors=True)

    def test_the_document_holds_what_gpsd_relays(self):
        # gpsd reads its device only once a client watches, and takes a moment to; what gpsfake
        # writes before that is lost. A lead-in of satellite sentences covers it, and the
        # document must hold the track whole, or, on a machine so loaded that the lead-in was
        # not enough, all but its first few fixes.
        lead_in = sentence("GPGSV,1,1,04,02,45,120,40,05,30,060,38,12,60,200,42,15,20,300,35")
        count = 25
        replay = self.work / "replay.log"
        replay.write_text(lead_in * 160 + fixes(0, count), newline="")
        port = free_port()
        environment = dict(os.environ, PATH=os.environ["PATH"] + ":/usr/sbin:/sbin")
        gpsfake = subprocess.Popen(["gpsfake", "-q", "-1", "-c", "0.05", "-P", str(port),
                                    str(replay)], cwd=self.work, env=environment,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        kml = self.work / "live.kml"
        address = "gpsd://127.0.0.1:%d" % port
        follow = None
        try:
            # gpsfake's gpsd listens after a moment; a connection that asks for nothing has it
            # open no device yet.
            def accepts():
                with socket.socket() as probe:
                    return probe.connect_ex(("127.0.0.1", port)) == 0

            wait_for(accepts, "gpsd to listen on port %d" % port)
            follow = Follow(["--time", "--refresh", "0.2", address, "-o", str(kml)], self.work)
            expected = [direct(fixes(lost, count - lost), ["--time"], address, self.work)
                        for lost in range(6)]
            wait_for(lambda: document_text(kml, ["--time"]) == expected[0] or
                     (follow.process.poll() is not None and
                      document_text(kml, ["--time"]) in expected),
                     "the fixture's track", timeout=60)
        finally:
            # gpsfake outlives a SIGTERM: its whole group goes at once.
            os.killpg(gpsfake.pid, signal.SIGKILL)
            gpsfake.wait(timeout=WAIT)
            if follow is not None and follow.process.poll() is None:
                follow.process.wait(timeout=WAIT)
        status, err = follow.finish()
        self.assertEqual(status, 1)
        # On a loaded machine a note may say that the refresh stretched.
        lines = [line for line in err.splitlines()
                 if "writing the document took" not in line and ": the fixes carry " not in line
                 and ": the track: " not in line]
        self.assertEqual(lines, ["ostrel-convert: %s: gpsd went away: it closed the connection"
                                 % address])
        self.assertIn(document_text(kml, ["--time"]), expected)

    def test_a_refused_connection_gets_one_message(self):
        port = free_port()
        address = "gpsd://127.0.0.1:%d" % port
        run = subprocess.run([PROGRAM, address, "-o", "live.kml"], cwd=self.work,
                             capture_output=True, text=True, timeout=WAIT)
        self.assertEqual(run.returncode, 1)
        self.assertEqual(run.stderr, "ostrel-convert: %s: cannot connect to gpsd at 127.0.0.1:%d:"
                         " Connection refused\n" % (address, port))
        self.assertFalse((self.work / "live.kml").exists())


if __name__ == "__main__":
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
