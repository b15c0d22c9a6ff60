#!/usr/bin/env python3
"""The KML file of the real ostrel-convert on real files: replaced whole after a run that went
through, left byte for byte as it was (or absent) after every other end, with nothing of ours
beside it; written in place where no replacement can be made; share locks that hold whatever
the descriptor limit, the file's mode or the mounts; batches of any size. Each table runs with
an earlier KML file and without one. Cases that need root (mounts, another user) say so and
are skipped without it.

    document-file-test.py OSTREL_CONVERT FAULT_SHIM sanitized|plain
"""
import os
import resource
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

convert, shim, build = sys.argv[1:4]
GGA = b"$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n"
GOOD = b"<?xml version=\"1.0\"?>\n<kml>an earlier, complete document</kml>\n"
IS_ROOT = os.geteuid() == 0
failed = False


def check(what, ok, detail=""):
    global failed
    print(("ok   " if ok else "FAIL ") + what + ("" if ok else ": " + str(detail)), flush=True)
    failed = failed or not ok


def env(**extra):
    # A sanitized build's runtime would refuse a preloaded library that comes before it.
    e = dict(os.environ, ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=0")
    e.update(extra)
    return e


def limits(**given):
    def apply():
        for name, value in given.items():
            resource.setrlimit(getattr(resource, name), (value, value))
    return apply


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def big_log(path, megabytes):
    block = GGA * ((1 << 20) // len(GGA) + 1)
    with open(path, "wb") as f:
        for _ in range(megabytes):
            f.write(block)


def timed_log(path, megabytes):
    """A log of GGA sentences a second apart, each a fix of a track in time."""
    with open(path, "wb") as f:
        for second in range(megabytes * (1 << 20) // 60):
            t = second % 86400
            f.write(b"$GPGGA,%02d%02d%02d,4807.038,N,01131.000,E,1,08,0.9,5,M,,,,\r\n" %
                    (t // 3600, t // 60 % 60, t % 60))


def kml_left(folder, earlier, others):
    """True when the folder holds the earlier KML (or none) and only the files `others`."""
    names = sorted(os.listdir(folder))
    expected = sorted(others + (["out.kml"] if earlier is not None else []))
    if names != expected:
        return False, names
    return earlier is None or read(os.path.join(folder, "out.kml")) == earlier, names


def document_size(pid):
    """The size of the largest regular file that the process has open for writing."""
    largest = 0
    try:
        for fd in os.listdir(f"/proc/{pid}/fd"):
            try:
                with open(f"/proc/{pid}/fdinfo/{fd}") as info:
                    flags = int(info.read().split("flags:")[1].split()[0], 8)
                st = os.stat(f"/proc/{pid}/fd/{fd}")
                if flags & 3 and stat.S_ISREG(st.st_mode):
                    largest = max(largest, st.st_size)
            except (OSError, IndexError, ValueError):
                pass
    except OSError:
        pass
    return largest


def stopped_while_reading(folder, sig, earlier):
    """A log that comes slowly through a pipe, the run stopped while it waits for more."""
    out = os.path.join(folder, "out.kml")
    if earlier is not None:
        write(out, earlier)
    run = subprocess.Popen([convert, "-q", "-o", out, "-"], cwd=folder, stdin=subprocess.PIPE,
                           stderr=subprocess.PIPE)
    run.stdin.write(GGA * 100)
    run.stdin.flush()
    time.sleep(0.5)
    run.send_signal(sig)
    code = run.wait()
    run.stdin.close()
    return code


def ends_without_success(root):
    print("# Ends without success: the earlier KML stays, or none appears; nothing beside it")
    work = os.path.join(root, "ends")
    os.mkdir(work)
    big_log(os.path.join(work, "big.log"), 150)
    timed_log(os.path.join(work, "timed.log"), 40)
    with open(os.path.join(work, "sparse.log"), "wb") as f:
        f.truncate(5 << 30)
    write(os.path.join(work, "small.log"), GGA * 10)

    folders = [("tmpfs", None)]
    ext4 = None
    if IS_ROOT and shutil.which("mkfs.ext4"):
        ext4 = os.path.join(root, "ext4")
        os.mkdir(ext4)
        image = os.path.join(root, "ext4.img")
        subprocess.run(["truncate", "-s", "64M", image], check=True)
        subprocess.run(["mkfs.ext4", "-q", "-F", image], check=True)
        if subprocess.run(["mount", "-o", "loop", image, ext4]).returncode == 0:
            folders.append(("ext4", ext4))
        else:
            ext4 = None
    else:
        print("skipped: the ext4 image needs root")

    def kml_folder(kind):
        folder = os.path.join(work, "kml")
        if kind != "tmpfs":
            folder = os.path.join(dict(folders)[kind], "kml")
        shutil.rmtree(folder, ignore_errors=True)
        os.mkdir(folder)
        return folder

    signals = [("SIGINT", signal.SIGINT), ("SIGTERM", signal.SIGTERM),
               ("SIGHUP", signal.SIGHUP), ("SIGQUIT", signal.SIGQUIT),
               ("SIGKILL", signal.SIGKILL)]
    for earlier in (GOOD, None):
        tag = "with an earlier KML" if earlier is not None else "without one"
        for name, sig in signals:
            folder = kml_folder("tmpfs")
            code = stopped_in_the_middle_at(folder, work, sig, earlier)
            ok, names = kml_left(folder, earlier, [])
            check(f"{name} in the middle of a large run, {tag}: ended by it, KML as it was",
                  code == -sig and ok, f"exit {code}, {names}")
        for kind, _ in folders[1:]:
            folder = kml_folder(kind)
            code = stopped_in_the_middle_at(folder, work, signal.SIGKILL, earlier)
            ok, names = kml_left(folder, earlier, [])
            check(f"SIGKILL on {kind}, {tag}: KML as it was, no file of ours left",
                  code == -signal.SIGKILL and ok, f"exit {code}, {names}")
        folder = kml_folder("tmpfs")
        code = stopped_while_reading(folder, signal.SIGINT, earlier)
        ok, names = kml_left(folder, earlier, [])
        check(f"a slow standard input stopped by SIGINT, {tag}", code == -signal.SIGINT and ok,
              f"exit {code}, {names}")

        failures = [
            ("a sparse 5 GB log", ["sparse.log"], {}, {}),
            ("a read error on the log", ["small.log"], {}, {"OSTREL_FAIL_READ": "5"}),
            ("a failed flush of the document (EIO)", ["small.log"], {},
             {"OSTREL_FAIL_FSYNC": "5"}),
            ("a failed close of the document (EIO)", ["small.log"], {},
             {"OSTREL_FAIL_CLOSE": "5"}),
            ("a failed close of the document (ENOSPC)", ["small.log"], {},
             {"OSTREL_FAIL_CLOSE": "28"}),
            ("a failed close of the document (EDQUOT)", ["small.log"], {},
             {"OSTREL_FAIL_CLOSE": "122"}),
        ]
        # A sanitizer's runtime reserves more address space than any such limit leaves.
        if build != "sanitized":
            failures.append(("too little address space (ulimit -v)", ["big.log"],
                             {"preexec_fn": limits(RLIMIT_AS=100 << 20)}, {}))
        for what, args, kw, injected in failures:
            folder = kml_folder("tmpfs")
            if earlier is not None:
                write(os.path.join(folder, "out.kml"), earlier)
            extra = dict(injected, LD_PRELOAD=shim) if injected else {}
            run = subprocess.run([convert, "-v", "-o", os.path.join(folder, "out.kml")] + args,
                                 cwd=work, capture_output=True, env=env(**extra), **kw)
            ok, names = kml_left(folder, earlier, [])
            err = run.stderr.decode(errors="replace")
            check(f"{what}, {tag}: exit 1, one message and no All done!, KML as it was",
                  run.returncode == 1 and ok and "All done!" not in err and
                  err.count("\n") == 1, f"exit {run.returncode}, {names}, {err!r}")
            if injected and "READ" not in next(iter(injected)):
                check(f"{what}: the message names the KML file",
                      err.startswith(f"ostrel-convert: {folder}/out.kml: "), err)
        if build != "sanitized":
            out_of_memory_for_fixes(work, kml_folder("tmpfs"), earlier, tag)
    if ext4:
        subprocess.run(["umount", ext4], check=False)


def out_of_memory_for_fixes(work, folder, earlier, tag):
    """A track in time holds its fixes to the end: under address-space limits from the least
    that the default conversion needs upwards, --time either converts or fails with the
    out-of-memory message, never ends by a signal, and leaves the KML as it was."""
    log = os.path.join(work, "timed.log")
    out = os.path.join(folder, "out.kml")

    def run(options, limit):
        if earlier is not None:
            write(out, earlier)
        elif os.path.exists(out):
            os.remove(out)
        return subprocess.run([convert, "-q", *options, "-o", out, log], capture_output=True,
                              env=env(), preexec_fn=limits(RLIMIT_AS=limit))

    least = next(limit for limit in range(16 << 20, 512 << 20, 4 << 20)
                 if run([], limit).returncode == 0)
    ends = []
    for limit in range(least, least + (96 << 20), 4 << 20):
        r = run(["--time"], limit)
        err = r.stderr.decode(errors="replace")
        if r.returncode == 1:
            ok, names = kml_left(folder, earlier, [])
            check(f"--time out of memory at {limit >> 20} MiB, {tag}: one message, KML as it was",
                  ok and err.count("\n") == 1, f"{names}, {err!r}")
        ends.append(r.returncode)
        if r.returncode == 0:
            break
    check(f"--time under address-space limits, {tag}: failed cleanly, then converted",
          1 in ends and ends[-1] == 0 and set(ends) <= {0, 1}, ends)


def stopped_in_the_middle_at(folder, work, sig, earlier):
    """Sends `sig` once the document has grown past 4 MB."""
    out = os.path.join(folder, "out.kml")
    if earlier is not None:
        write(out, earlier)
    run = subprocess.Popen([convert, "-q", "-o", out, "big.log"], cwd=work,
                           stderr=subprocess.DEVNULL)
    deadline = time.time() + 30
    while document_size(run.pid) < 4 << 20 and run.poll() is None and time.time() < deadline:
        time.sleep(0.002)
    run.send_signal(sig)
    return run.wait()


def successes(root):
    print("# Success: replaced whole, or written in place where it cannot be")
    work = os.path.join(root, "success")
    os.mkdir(work)
    write(os.path.join(work, "a.log"), GGA * 3)
    expected = subprocess.run([convert, "-o", "-", "a.log"], cwd=work, capture_output=True,
                              check=True).stdout

    def run(*args, **kw):
        return subprocess.run([convert] + list(args), cwd=work, capture_output=True, **kw)

    write(os.path.join(work, "mode.kml"), GOOD)
    os.chmod(os.path.join(work, "mode.kml"), 0o640)
    r = run("-o", "mode.kml", "a.log")
    mode = stat.S_IMODE(os.stat(os.path.join(work, "mode.kml")).st_mode)
    check("the replaced KML keeps the permission bits", r.returncode == 0 and mode == 0o640 and
          read(os.path.join(work, "mode.kml")) == expected, oct(mode))

    os.mkdir(os.path.join(work, "real"))
    write(os.path.join(work, "real", "target.kml"), GOOD)
    os.symlink("real/target.kml", os.path.join(work, "link.kml"))
    r = run("-o", "link.kml", "a.log")
    check("a symbolic link: its target replaced, the link kept",
          r.returncode == 0 and os.path.islink(os.path.join(work, "link.kml")) and
          read(os.path.join(work, "real", "target.kml")) == expected and
          sorted(os.listdir(os.path.join(work, "real"))) == ["target.kml"])

    write(os.path.join(work, "hard.kml"), GOOD)
    os.link(os.path.join(work, "hard.kml"), os.path.join(work, "hard2.kml"))
    inode = os.stat(os.path.join(work, "hard.kml")).st_ino
    r = run("-o", "hard.kml", "a.log")
    check("a KML with two hard links is written in place: both links hold the document",
          r.returncode == 0 and os.stat(os.path.join(work, "hard.kml")).st_ino == inode and
          read(os.path.join(work, "hard2.kml")) == expected)

    fifo = os.path.join(work, "pipe.kml")
    os.mkfifo(fifo)
    writer = subprocess.Popen([convert, "-o", "pipe.kml", "a.log"], cwd=work,
                              stderr=subprocess.PIPE)
    got = read(fifo)
    check("a FIFO is written in place, to its reader", writer.wait() == 0 and got == expected)

    piped = run("-o", "-", "-", input=read(os.path.join(work, "a.log"))).stdout
    r = run("-o", "a.log", "-", input=read(os.path.join(work, "a.log")))
    check("a log piped in and replaced by its own document converts whole, then replaces it",
          r.returncode == 0 and read(os.path.join(work, "a.log")) == piped and
          b"545.4" in piped)
    write(os.path.join(work, "a.log"), GGA * 3)

    if IS_ROOT:
        shut = os.path.join(work, "shut")
        os.mkdir(shut)
        shutil.copy(os.path.join(work, "a.log"), os.path.join(shut, "a.log"))
        write(os.path.join(shut, "out.kml"), GOOD)
        os.chown(shut, 65534, 65534)
        os.chown(os.path.join(shut, "out.kml"), 65534, 65534)
        os.chmod(shut, 0o555)
        r = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups",
                            convert, "-o", "out.kml", "a.log"], cwd=shut, capture_output=True)
        check("a folder that refuses new files, with a writable KML: written in place",
              r.returncode == 0 and read(os.path.join(shut, "out.kml")) == expected and
              sorted(os.listdir(shut)) == ["a.log", "out.kml"], r.stderr)
    else:
        print("skipped: the folder that refuses new files needs another user (root)")


class HeldLog:
    """A run of ostrel-convert writing `kml` from a log that comes through a pipe: it holds
    the KML file until finish() gives it the rest of its log."""

    def __init__(self, work, kml):
        self.fifo = os.path.join(work, "held.log")
        if not os.path.exists(self.fifo):
            os.mkfifo(self.fifo)
        self.run = subprocess.Popen([convert, "-q", "-o", kml, "held.log"], cwd=work,
                                    stderr=subprocess.PIPE)
        self.writer = open(self.fifo, "wb")
        self.writer.write(GGA)
        self.writer.flush()
        time.sleep(0.3)

    def finish(self):
        self.writer.write(GGA)
        self.writer.close()
        return self.run.wait()


def locks_under_stress(root):
    print("# Locks: a second run on a KML being written is refused, never damages it")
    work = os.path.join(root, "locks")
    os.mkdir(work)
    os.chmod(work, 0o777)
    write(os.path.join(work, "small.log"), GGA * 2)
    os.chmod(os.path.join(work, "small.log"), 0o644)
    write(os.path.join(work, "held-alone.log"), GGA * 2)
    expected = subprocess.run([convert, "-o", "-", "held-alone.log"], cwd=work,
                              capture_output=True, check=True).stdout
    expected = expected.replace(b"held-alone.log", b"held.log")
    busy = "The process cannot access the file because it is being used by another process."

    cases = [("standard output on the KML file", None, {}, "stdout")]
    # A sanitizer's runtime needs descriptors of its own to read memory for its checks.
    if build != "sanitized":
        cases.append(("a descriptor limit of 5", [convert, "-o", "A.kml", "small.log"],
                      {"preexec_fn": limits(RLIMIT_NOFILE=5)}, None))
    if IS_ROOT:
        cases.append(("a mode-0200 KML, written by another user",
                      ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", convert,
                       "-o", "A.kml", "small.log"], {}, "mode"))
        cases.append(("no /proc",
                      ["unshare", "-m", "sh", "-c",
                       f"umount -l /proc && exec {convert} -o A.kml small.log"], {}, None))
    else:
        print("skipped: another user and an unmounted /proc need root")
    for earlier in (GOOD, None):
        tag = "with an earlier KML" if earlier is not None else "without one"
        for what, argv, kw, special in cases:
            kml = os.path.join(work, "A.kml")
            if os.path.exists(kml):
                os.remove(kml)
            if earlier is not None:
                write(kml, earlier)
                if special == "mode":
                    os.chown(kml, 65534, 65534)
                    os.chmod(kml, 0o200)
            elif special in ("stdout", "mode"):
                continue  # a stream or a mode needs a file that is there
            held = HeldLog(work, "A.kml")
            if special == "stdout":
                fd = os.open(kml, os.O_RDWR)
                second = subprocess.run([convert, "-o", "-", "small.log"], cwd=work,
                                        stdout=fd, capture_output=False, stderr=subprocess.PIPE)
                os.close(fd)
            else:
                second = subprocess.run(argv, cwd=work, stderr=subprocess.PIPE, **kw)
            first = held.finish()
            err = second.stderr.decode(errors="replace")
            check(f"{what}, {tag}: the second run is refused with a message",
                  second.returncode == 1 and err.strip() != "" and "All done" not in err,
                  f"exit {second.returncode}, {err!r}")
            check(f"{what}, {tag}: the first run's document is whole",
                  first == 0 and read(kml) == expected, f"exit {first}")
            check(f"{what}, {tag}: the refusal is the sharing violation or the limit",
                  busy in err or "open files" in err or "many" in err, err)


def batches(root):
    print("# Batches: a KML that is another log of the batch is refused, whatever the count")
    for count, limit in ((1031, 1024), (32, 20)):
        work = os.path.join(root, f"batch{count}")
        os.mkdir(work)
        logs = []
        for i in range(count):
            name = f"l{i:04}.log"
            write(os.path.join(work, name), GGA)
            logs.append(name)
        write(os.path.join(work, "x.log"), GGA * 50)
        # x.log's KML file is itself a log of the batch, named last.
        write(os.path.join(work, "x.log.kml"), GGA * 3)
        before = read(os.path.join(work, "x.log.kml"))
        r = subprocess.run([convert, "-q", "x.log"] + logs + ["x.log.kml"], cwd=work,
                           capture_output=True, preexec_fn=limits(RLIMIT_NOFILE=limit))
        err = r.stderr.decode()
        check(f"{count} logs under ulimit -n {limit}: a usage error, exit 2, its KML intact",
              r.returncode == 2 and read(os.path.join(work, "x.log.kml")) == before and
              err.startswith("ostrel-convert: the document 'x.log.kml' of 'x.log' is the log "
                             "'x.log.kml': give each file a name of its own\n"), err[:300])
        check(f"{count} logs under ulimit -n {limit}: nothing written",
              not any(os.path.exists(os.path.join(work, log + ".kml")) for log in logs))

    work = os.path.join(root, "streams")
    os.mkdir(work)
    write(os.path.join(work, "x.log"), GGA * 5)
    write(os.path.join(work, "a.log"), GGA * 2)
    write(os.path.join(work, "x.log.kml"), GGA)
    with open(os.path.join(work, "x.log.kml"), "rb") as stdin:
        r = subprocess.run([convert, "-q", "x.log", "-"], cwd=work, stdin=stdin,
                           capture_output=True)
    check("standard input is a log of the batch: x.log - < x.log.kml refuses x.log",
          r.returncode == 1 and read(os.path.join(work, "x.log.kml")) == GGA and
          r.stderr.decode().startswith("ostrel-convert: x.log: not converted: its KML file "
                                       "x.log.kml is (standard input), another log"), r.stderr)
    for order in (["a.log", "-"], ["-", "a.log"]):
        kml = os.path.join(work, "a.log.kml")
        if os.path.exists(kml):
            os.remove(kml)
        with open(os.path.join(work, "x.log"), "rb") as stdin, open(kml, "wb") as stdout:
            r = subprocess.run([convert, "-v"] + order, cwd=work, stdin=stdin, stdout=stdout,
                               stderr=subprocess.PIPE)
        document = read(kml)
        err = r.stderr.decode()
        check(f"standard output is a KML file of the batch ({' '.join(order)}): one refused, "
              "one whole document", r.returncode == 1 and document.count(b"</kml>") == 1 and
              err.count("All done!") == 1 and "not converted" in err, err)


def main():
    root = tempfile.mkdtemp(prefix="ostrel-document-", dir="/dev/shm")
    os.chmod(root, 0o755)
    try:
        ends_without_success(root)
        successes(root)
        locks_under_stress(root)
        batches(root)
    finally:
        subprocess.run(["chmod", "-R", "u+rwx", root], check=False)
        shutil.rmtree(root, ignore_errors=True)
    sys.exit(1 if failed else 0)


main()
