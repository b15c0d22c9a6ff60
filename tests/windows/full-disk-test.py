#!/usr/bin/env python3
"""ostrel-convert.exe under Wine writing to a full disk: a small tmpfs made a drive of the
prefix. At sizes around the page, a quarter of the write buffer, the write buffer and first
reservation chunk (1 MiB) and the next chunks (2, 4 MiB), each run gives one message, the disk's, exit code 1 and no "All done!", and leaves the
earlier KML file as it was, with nothing beside it (no hidden file, no reserved zeros). A KML
file with a second hard link is written in place, and then holds a prefix of the complete
document that ends where a coordinate line begins. A document that fits is written whole and
takes no more disk than its size. Needs root for the
mounts; skipped (exit 77) without it.

    full-disk-test.py WINE_RUN WINEPREFIX OSTREL_CONVERT_EXE LINUX_OSTREL_CONVERT
"""
import os
import subprocess
import sys
import tempfile

wine_run, prefix, exe, linux = sys.argv[1:5]
PAGE = 4096
DRIVE = "t:"
# The system's text for ERROR_DISK_FULL, Windows' words or Wine's, said of the KML file.
DISK_FULL = {f"ostrel-convert: {DRIVE}\\out.kml: There is not enough space on the disk.\n",
             f"ostrel-convert: {DRIVE}\\out.kml: Disk full.\n"}
failed = False


def check(what, ok, detail=""):
    global failed
    print(("ok   " if ok else "FAIL ") + what + ("" if ok else ": " + detail))
    failed = failed or not ok


def long_log():
    """A log whose document is about 4 MB: far past the first reservation chunks."""
    lines = []
    size = 0
    i = 0
    while size < 5_000_000:
        minutes = str(10000 + i % 90000)
        line = (f"$GPGGA,1,48{minutes[:2]}.{minutes[2:]},N,011{minutes[:2]}.{minutes[2:]},E,"
                "1,08,0.9,545.4,M,,M,,*47\n")
        lines.append(line)
        size += len(line)
        i += 1
    return "".join(lines)


EARLIER = b"an earlier document"


def convert_on_disk(work, disk_bytes, earlier=None, linked=False, run_args=("-v", "-o",
                                                                         DRIVE + "\\out.kml",
                                                                         "a.log"), out="out.kml"):
    """Runs the .exe on a fresh tmpfs of `disk_bytes`, with out.kml holding `earlier` first
    (and a second hard link to it when `linked`); gives (exit code, stderr, document, blocks
    used, the names on the disk)."""
    mount = os.path.join(work, "disk")
    os.makedirs(mount, exist_ok=True)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={disk_bytes}", "tmpfs", mount],
                      capture_output=True).returncode != 0:
        print("skipped: mounting a tmpfs is not allowed here (the test needs root)")
        sys.exit(77)
    try:
        link = os.path.join(prefix, "dosdevices", DRIVE)
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(mount, link)
        if earlier is not None:
            with open(os.path.join(mount, "out.kml"), "wb") as kml:
                kml.write(earlier)
            if linked:
                os.link(os.path.join(mount, "out.kml"), os.path.join(mount, "link.kml"))
        run = subprocess.run([wine_run, exe, *run_args], cwd=work, capture_output=True, text=True)
        out = os.path.join(mount, out)
        document = open(out, "rb").read() if os.path.exists(out) else b""
        blocks = os.stat(out).st_blocks * 512 if os.path.exists(out) else 0
        names = sorted(os.listdir(mount))
        return run.returncode, run.stderr.replace("\r\n", "\n"), document, blocks, names
    finally:
        subprocess.run(["umount", mount], check=False)


def pages(size):
    return (size + PAGE - 1) // PAGE * PAGE


def main():
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "a.log"), "w") as log:
            log.write(long_log())
        subprocess.run([linux, "-o", "complete.kml", "a.log"], cwd=work, check=True)
        complete = open(os.path.join(work, "complete.kml"), "rb").read()

        for disk in (16 * PAGE, 64 * PAGE, 65 * PAGE, 255 * PAGE, 256 * PAGE, 257 * PAGE,
                     768 * PAGE, 769 * PAGE):
            code, err, document, _, names = convert_on_disk(work, disk, EARLIER)
            check(f"{disk // PAGE} pages: exit code 1", code == 1, str(code))
            check(f"{disk // PAGE} pages: the one message is the disk's", err in DISK_FULL, err)
            check(f"{disk // PAGE} pages: the earlier KML stays, alone",
                  document == EARLIER and names == ["out.kml"], f"{len(document)} bytes, {names}")

            code, err, document, _, _ = convert_on_disk(work, disk, b"", linked=True)
            check(f"{disk // PAGE} pages, in place: exit code 1", code == 1, str(code))
            check(f"{disk // PAGE} pages, in place: the one message is the disk's",
                  err in DISK_FULL, err)
            at = len(document)
            next_line = complete.find(b"\r\n", at) + 2 - at
            check(f"{disk // PAGE} pages: the document is a prefix of the complete one, ending "
                  "before a coordinate line",
                  complete.startswith(document) and document.endswith(b"\r\n") and
                  complete[at:at + 5] == b"\t\t\t\t\t", f"{at} bytes")
            check(f"{disk // PAGE} pages: the next line would not have fitted",
                  pages(at) <= disk < pages(at + next_line), f"{at} + {next_line} bytes")

        code, err, document, blocks, _ = convert_on_disk(work, 2 * len(complete))
        check("on a disk with room: exit code 0 and All done!",
              code == 0 and err == "ostrel-convert: a.log: All done!\n", f"{code} {err}")
        check("on a disk with room: the complete document", document == complete)
        check("on a disk with room: no disk taken beyond the document's pages",
              blocks <= pages(len(complete)), f"{blocks} bytes")

        # A large document on a disk with little to spare: whole, and written once the
        # reservation no longer fits as a disk with room writes it (the test's own time).
        with open(os.path.join(work, "big.log"), "w") as log:
            log.write(long_log() * 4)
        subprocess.run([linux, "-q", "--gpx", "-o", "big.gpx", "big.log"], cwd=work, check=True)
        big = open(os.path.join(work, "big.gpx"), "rb").read()
        code, err, document, _, _ = convert_on_disk(
            work, len(big) + 10_000_000, run_args=("-q", "-o", DRIVE + "\\out.gpx", "big.log"),
            out="out.gpx")
        check(f"a GPX of {len(big)} bytes with 10 MB to spare: exit code 0 and the document",
              code == 0 and err == "" and document == big, f"{code} {err} {len(document)}")
    sys.exit(1 if failed else 0)


main()
