#!/usr/bin/env python3
"""The Windows programs as files: for each build folder given, ostrel.exe (GUI subsystem) and
ostrel-convert.exe (console) for the folder's machine, importing only system DLLs, with no
link time stamp and no debug sections, the 32-bit ones large-address-aware, and holding the
resources: dialogs 100 and 102, the string table, icon group 128 (48, 32 and 16 pixels at
4, 8 and 24 bits), the version record 1.0.0.1 and the application manifest.

    program-files-test.py OBJDUMP_x86_64 OBJDUMP_i686 x86_64=BIN_DIR i686=BIN_DIR
"""
import re
import struct
import subprocess
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "comdlg32.dll",
               "msvcrt.dll", "advapi32.dll", "shell32.dll", "ws2_32.dll"}
MACHINES = {"x86_64": "pei-x86-64", "i686": "pei-i386"}
SUBSYSTEMS = {"ostrel.exe": "(Windows GUI)", "ostrel-convert.exe": "(Windows CUI)"}

failed = False


def check(what, ok, detail=""):
    global failed
    print(("ok   " if ok else "FAIL ") + what + ("" if ok else ": " + detail))
    failed = failed or not ok


def resource(exe, kind, name):
    return subprocess.run(["wrestool", "-x", "--raw", f"--type={kind}", f"--name={name}", exe],
                          capture_output=True, check=False).stdout


def check_version(exe):
    data = resource(exe, 16, 1)
    at = data.find(struct.pack("<I", 0xFEEF04BD))
    check(f"{exe}: has a version record", at >= 0)
    if at < 0:
        return
    (_, _, file_ms, file_ls, product_ms, product_ls, _, flags, os_, file_type) = struct.unpack_from(
        "<10I", data, at)
    version = lambda ms, ls: f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"
    check(f"{exe}: file and product version 1.0.0.1",
          version(file_ms, file_ls) == "1.0.0.1" and version(product_ms, product_ls) == "1.0.0.1",
          version(file_ms, file_ls))
    check(f"{exe}: a debug build for 32-bit Windows, an application",
          flags == 1 and os_ == 4 and file_type == 1, f"{flags} {os_} {file_type}")
    text = data.decode("utf-16-le", errors="replace")
    check(f"{exe}: strings in U.S. English, code page 1252",
          "040904E4" in text.upper() and struct.pack("<HH", 0x0409, 0x04E4) in data)


def check_icon_group(exe):
    data = resource(exe, 14, 128)
    if len(data) < 6:
        check(f"{exe}: icon group 128", False, "missing")
        return
    count = struct.unpack_from("<H", data, 4)[0]
    images = set()
    for i in range(count):
        width, height, _, _, _, bits, _, _ = struct.unpack_from("<BBBBHHIH", data, 6 + 14 * i)
        images.add((width or 256, height or 256, bits))
    expected = {(size, size, bits) for size in (48, 32, 16) for bits in (4, 8, 24)}
    check(f"{exe}: icon group 128 with 48, 32 and 16 pixels at 4, 8 and 24 bits",
          images == expected, str(sorted(images)))


def check_manifest(exe):
    manifest = resource(exe, 24, 1).decode("utf-8", errors="replace")
    for what, pattern in [("common controls 6", r'name="Microsoft.Windows.Common-Controls"\s+version="6'),
                          ("per-monitor DPI awareness", r"PerMonitorV2"),
                          ("long paths", r"<longPathAware[^>]*>true<"),
                          ("the UTF-8 code page", r"<activeCodePage[^>]*>UTF-8<")]:
        check(f"{exe}: its manifest asks for {what}", re.search(pattern, manifest) is not None)


def check_program(objdump, arch, folder, name):
    exe = f"{folder}/{name}"
    header = subprocess.run([objdump, "-f", "-p", exe], capture_output=True, text=True)
    if header.returncode != 0:
        check(f"{exe} exists", False, header.stderr.strip())
        return
    check(f"{exe}: built for {arch}", f"file format {MACHINES[arch]}" in header.stdout)
    check(f"{exe}: subsystem {SUBSYSTEMS[name]}",
          re.search(r"^Subsystem\s+\S+\s+" + re.escape(SUBSYSTEMS[name]), header.stdout, re.M)
          is not None)
    check(f"{exe}: no link time stamp",
          re.search(r"^Time/Date\s+Thu Jan  1 00:00:00 1970$", header.stdout, re.M) is not None)
    if arch == "i686":
        check(f"{exe}: large-address-aware",
              re.search(r"^\s+large address aware$", header.stdout, re.M) is not None)
    sections = subprocess.run([objdump, "-h", exe], capture_output=True, text=True).stdout
    check(f"{exe}: no debug sections", ".debug_" not in sections)
    dlls = {d.lower() for d in re.findall(r"DLL Name: (\S+)", header.stdout)}
    check(f"{exe}: imports only system DLLs", dlls <= SYSTEM_DLLS, str(sorted(dlls - SYSTEM_DLLS)))
    listing = subprocess.run(["wrestool", "-l", exe], capture_output=True, text=True).stdout
    for kind, label, resource_name in [(5, "dialog", 100), (5, "dialog", 102), (6, "string", 7),
                                       (14, "group_icon", 128), (16, "version", 1),
                                       (24, "manifest", 1)]:
        present = re.search(rf"--type={kind} --name={resource_name} ", listing) is not None
        check(f"{exe}: resource {label} {resource_name}", present)
    strings = resource(exe, 6, 7).decode("utf-16-le", errors="replace")
    check(f"{exe}: the string table holds \"&About Ostrel...\"", "&About Ostrel..." in strings)
    check_version(exe)
    check_icon_group(exe)
    check_manifest(exe)


def main():
    objdumps = {"x86_64": sys.argv[1], "i686": sys.argv[2]}
    for build in sys.argv[3:]:
        arch, folder = build.split("=", 1)
        for name in SUBSYSTEMS:
            check_program(objdumps[arch], arch, folder, name)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
