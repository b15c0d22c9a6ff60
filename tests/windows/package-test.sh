#!/usr/bin/env bash
# The Windows packages of one build: the ZIP holds the portable folder with the licence and a
# readme; the installer, run silently under Wine, installs for all users (Program Files of its
# machine) and for the current user alone (the user's own Programs folder), each time with a
# Start-menu entry that starts the dialog, the licence and an uninstaller registered in the
# registry view of its machine with its publisher; the installed ostrel-convert.exe converts a
# fixture as the Linux build does; each uninstaller takes everything away again, leaving no
# empty key behind. The Wine prefix is the test's own, with its desktop on an X server
# (Xvfb) of its own, so that the dialog can start from the Start menu.
#   package-test.sh WINE_RUN WINEPREFIX BUILD_DIR ARCH LINUX_OSTREL_CONVERT LOG
set -uo pipefail
wine_run=$1 build=$3 arch=$4 linux=$5 log=$6
source "$(dirname "$0")/../x-server.sh"
export OSTREL_WINEPREFIX=$2
work=$(mktemp -d)
cleanup() {
    WINEPREFIX=$OSTREL_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null
    stop_x_server
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_x_server 1024x768 || { echo "FAIL the X server did not start"; exit 1; }

failed=0
check() {
    if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failed=1; fi
}
# eventually COMMAND...: true within 30 seconds (the uninstaller finishes from a copy of itself).
eventually() { wait_within 30 "$@"; }
absent() { [ ! -e "$1" ]; }
# A Windows path of this prefix as a Linux one.
unix_path() { "$wine_run" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
# What a program of the installer's machine sees in an environment variable.
windows_variable() { "$wine_run" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
registered() { "$wine_run" reg query "$1" /reg:"$bits" >/dev/null 2>&1; }
unregistered() { ! registered "$1"; }
value_of() {
    "$wine_run" reg query "$1" /v "$2" /reg:"$bits" 2>/dev/null | tr -d '\r' |
        awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
dialog_window() { xdotool search --onlyvisible --name '^Ostrel$' >/dev/null 2>&1; }

cpack --config "$build/CPackConfig.cmake" -G "ZIP;NSIS" -B "$work/out" >/dev/null ||
    { echo "FAIL cpack"; exit 1; }
zip=$(ls "$work"/out/ostrel-*-windows-"$arch".zip)
installer=$(ls "$work"/out/ostrel-*-windows-"$arch".exe)
listing=$(unzip -Z1 "$zip")
for file in ostrel.exe ostrel-convert.exe LICENSE.txt README.txt samples/harbour-walk.log; do
    check "the ZIP holds $file" grep -q "^ostrel-[^/]*/$file\$" <<<"$listing"
done
check 'the ZIP'"'"'s licence is the MIT licence of the Ostrel developers' \
    bash -c "unzip -p '$zip' '*/LICENSE.txt' | grep -q 'Copyright (c) The Ostrel developers' &&
             unzip -p '$zip' '*/LICENSE.txt' | grep -q '^MIT License'"

bits=$([ "$arch" = x86_64 ] && echo 64 || echo 32)
program_files=$(windows_variable ProgramFiles)
local_programs="$(windows_variable LOCALAPPDATA)\\Programs"
appdata=$(windows_variable APPDATA)
for mode in AllUsers CurrentUser; do
    if [ "$mode" = AllUsers ]; then
        folder="$program_files\\Ostrel"
        menu="$(windows_variable ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs"
        root=HKLM
    else
        folder="$local_programs\\Ostrel"
        menu="$appdata\\Microsoft\\Windows\\Start Menu\\Programs"
        root=HKCU
    fi
    installed=$(unix_path "$folder")
    link="$(unix_path "$menu")/Ostrel.lnk"
    key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ostrel"

    check "$mode: the installer runs silently" "$wine_run" "$installer" "/$mode" /S
    for file in ostrel.exe ostrel-convert.exe LICENSE.txt Uninstall.exe; do
        check "$mode: it installed $file in $folder" test -f "$installed/$file"
    done
    check "$mode: it made the Start-menu entry" test -f "$link"
    check "$mode: it registered its uninstaller in the $bits-bit view" registered "$key"
    check "$mode: its publisher is the Ostrel developers" \
        test "$(value_of "$key" Publisher)" = "The Ostrel developers"

    "$wine_run" start /unix "$link" >/dev/null 2>&1
    check "$mode: the Start-menu entry starts the dialog" eventually dialog_window
    WINEPREFIX=$OSTREL_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null

    cp "$log" "$work/track.log"
    rm -f "$work/track.log.kml"
    (cd "$work" && "$wine_run" "$folder\\ostrel-convert.exe" track.log)
    (cd "$work" && "$linux" -o linux.kml track.log)
    check "$mode: the installed ostrel-convert.exe converts as the Linux build does" \
        cmp "$work/track.log.kml" "$work/linux.kml"

    check "$mode: the uninstaller runs silently" "$wine_run" "$folder\\Uninstall.exe" "/$mode" /S
    check "$mode: it took the programs away" eventually absent "$installed/ostrel.exe"
    check "$mode: it took the folder away" eventually absent "$installed"
    check "$mode: it took the Start-menu entry away" eventually absent "$link"
    check "$mode: it removed its registration" unregistered "$key"
    check "$mode: it left no key of the vendor" unregistered "$root\\Software\\The Ostrel developers"
done
exit $failed
