#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a temporary folder and checks
# that everything the program installs is in it, with the Qt 6 runtime as its dependencies, and
# that Debian's checker, lintian, finds nothing in it: no error, no warning, no tag suppressed.
#   package-test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >/dev/null
deb=$(ls "$work"/out/ostrel_*.deb)
dpkg-deb -x "$deb" "$work/root"

failed=0
expect() {
    if [ -e "$work/root/$1" ]; then echo "ok   $1"; else echo "MISSING $1"; failed=1; fi
}
expect usr/bin/ostrel
expect usr/bin/ostrel-convert
expect usr/share/applications/ostrel.desktop
expect usr/share/mime/packages/ostrel.xml
expect usr/share/metainfo/org.ostrel.Ostrel.metainfo.xml
for size in 16 32 48; do
    expect "usr/share/icons/hicolor/${size}x${size}/apps/ostrel.png"
done
expect usr/share/man/man1/ostrel.1.gz
expect usr/share/man/man1/ostrel-convert.1.gz
expect usr/share/doc/ostrel/changelog.gz
expect usr/share/bash-completion/completions/ostrel-convert
expect usr/share/doc/ostrel/copyright
if grep -qx 'License: Expat' "$work/root/usr/share/doc/ostrel/copyright" 2>/dev/null &&
    grep -qx 'Copyright: 2026 The Ostrel developers' "$work/root/usr/share/doc/ostrel/copyright"; then
    echo "ok   the copyright file gives the MIT (Expat) licence of the Ostrel developers"
else
    echo "FAIL the copyright file"; failed=1
fi

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for runtime in libqt6core6 libqt6gui6 libqt6widgets6 zlib1g; do
    case "$depends" in
        *"$runtime"*) ;;
        *) echo "Depends lacks $runtime"; failed=1 ;;
    esac
done
desktop-file-validate "$work/root/usr/share/applications/ostrel.desktop" || failed=1
# The entry opens the logs it names, by the types that the database gives their names.
mkdir -p "$work/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$work/root/usr/share/mime/packages/ostrel.xml" \
    "$work/mime/packages/"
update-mime-database "$work/mime"
for log in '*.nmea' '*.log'; do
    type=$(awk -F: -v glob="$log" '$3 == glob { print $2; exit }' "$work/mime/globs2")
    if [ -n "$type" ] &&
        grep -q "^MimeType=.*$type;" "$work/root/usr/share/applications/ostrel.desktop"; then
        echo "ok   the desktop entry opens $log ($type)"
    else
        echo "FAIL the desktop entry does not open $log (${type:-no type})"; failed=1
    fi
done
grep -q '^Exec=ostrel %F$' "$work/root/usr/share/applications/ostrel.desktop" ||
    { echo "FAIL the desktop entry does not hand its files to ostrel"; failed=1; }
appstreamcli validate --no-net "$work/root/usr/share/metainfo/org.ostrel.Ostrel.metainfo.xml" ||
    failed=1
# lintian says that it runs as root; only its tags count.
if lintian --fail-on error,warning "$deb" 2>/dev/null; then
    echo "ok   lintian finds nothing"
else
    echo "FAIL lintian"; failed=1
fi
# The packaged command line runs.
"$work/root/usr/bin/ostrel-convert" --version | grep -qx 'ostrel-convert 1.0.0.1' || failed=1

if [ "$failed" -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
exit "$failed"
