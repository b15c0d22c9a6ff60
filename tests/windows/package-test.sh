#!/usr/bin/env bash
# The Windows packages of the x86-64 build: the ZIP holds the portable folder; the installer,
# run silently under Wine, installs both programs with a Start-menu entry and an uninstaller;
# the installed ostrel-convert.exe converts a fixture as the Linux build does; the uninstaller
# takes everything away again.
#   package-test.sh WINE_RUN WINEPREFIX BUILD_DIR LINUX_OSTREL_CONVERT LOG
set -uo pipefail
wine_run=$1 prefix=$2 build=$3 linux=$4 log=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
check() {
    if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failed=1; fi
}
# eventually COMMAND...: true within ten seconds (the uninstaller finishes from a copy of itself).
eventually() {
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
absent() { [ ! -e "$1" ]; }

cpack --config "$build/CPackConfig.cmake" -G "ZIP;NSIS" -B "$work/out" >/dev/null ||
    { echo "FAIL cpack"; exit 1; }
zip=$(ls "$work"/out/ostrel-*-windows-x86_64.zip)
installer=$(ls "$work"/out/ostrel-*-windows-x86_64.exe)
listing=$(unzip -Z1 "$zip")
for file in ostrel.exe ostrel-convert.exe samples/harbour-walk.log; do
    check "the ZIP holds $file" grep -q "^ostrel-[^/]*/$file\$" <<<"$listing"
done

check 'the installer runs silently' "$wine_run" "$installer" /S
installed="$prefix/drive_c/Program Files/Ostrel"
menu="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Ostrel"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Ostrel'
for file in ostrel.exe ostrel-convert.exe Uninstall.exe; do
    check "it installed $file" test -f "$installed/$file"
done
check 'it made the Start-menu entry' test -f "$menu/Ostrel.lnk"
check 'it registered its uninstaller' bash -c "'$wine_run' reg query '$uninstall_key' >/dev/null"

cp "$log" "$work/track.log"
cp "$log" "$work/linux.log"
(cd "$work" && "$wine_run" 'C:\Program Files\Ostrel\ostrel-convert.exe' track.log)
check 'the installed ostrel-convert.exe converts' test -s "$work/track.log.kml"
(cd "$work" && "$linux" -o linux.kml track.log)
check 'its document is the Linux build'"'"'s' cmp "$work/track.log.kml" "$work/linux.kml"

check 'the uninstaller runs silently' "$wine_run" 'C:\Program Files\Ostrel\Uninstall.exe' /S
check 'it took the programs away' eventually absent "$installed/ostrel.exe"
check 'it took the Start-menu entry away' eventually absent "$menu/Ostrel.lnk"
check 'it removed its registration' bash -c "! '$wine_run' reg query '$uninstall_key' >/dev/null 2>&1"
exit $failed
