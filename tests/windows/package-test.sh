#!/usr/bin/env bash
# The Windows packages of one build: the ZIP holds the portable folder with the licence and a
# readme; the installer, run silently under Wine, installs for all users (Program Files of its
# machine) and for the current user alone (the user's own Programs folder), each time with a
# Start-menu entry that starts the dialog, the licence and an uninstaller registered in the
# registry view of its machine with its publisher; the installed ostrel-convert.exe converts a
# fixture as the Linux build does; each uninstaller takes everything away again, leaving no
# empty key behind. The Wine prefix is the test's own, with its desktop on an X server
# (Xvfb) of its own, so that the dialog can start from the Start menu.
# Then, for both modes, into a folder given with /D= (with a space in its name): while the
# dialog or ostrel-convert.exe runs from it, a silent reinstall and the registered silent
# uninstall fail with exit code 2 and leave every file, the Start-menu entry and the
# registration as they were; once the programs are closed, the uninstall takes all away.
# The home folder of whoever runs the test is never touched: the test runs with one of its
# own, which stays empty.
# An uninstall while a reader holds one installed file (the readme) without letting it be
# deleted removes nothing: every file stays, and so do the entry and the registration.
#   package-test.sh WINE_RUN WINEPREFIX BUILD_DIR ARCH LINUX_OSTREL_CONVERT LOG HOLD_FILE_EXE
set -uo pipefail
wine_run=$1 build=$3 arch=$4 linux=$5 log=$6 hold=$7
source "$(dirname "$0")/../x-server.sh"
export OSTREL_WINEPREFIX=$2
work=$(mktemp -d)
# Wine would put menu entries, icons and file associations under the home folder.
export HOME="$work/home"
mkdir "$HOME"
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_DIRS XDG_CONFIG_DIRS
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
# A Windows path of this prefix as a Linux one, and the other way.
unix_path() { "$wine_run" winepath -u "$1" 2>/dev/null | tr -d '\r'; }
winepath_of() { "$wine_run" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
# What a program of the installer's machine sees in an environment variable.
windows_variable() { "$wine_run" cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
# windows_command LINE: LINE run by cmd.exe as it stands, for its exit code. (An argument that
# Wine passes on is quoted when it holds a space, and /D= and _?= must not be.)
windows_command() {
    printf '@%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$1" >"$work/command.bat"
    "$wine_run" cmd /c "$(winepath_of "$work/command.bat")" >/dev/null 2>&1
}
fails_with_2() { "$@"; [ $? = 2 ]; }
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

# Wine links the user folders of the prefix it makes (Desktop, Documents...) to the home folder
# of that moment, this run's own, which goes with the run; the shell of a later run then cannot
# open a link. They become folders of the prefix.
"$wine_run" cmd /c exit >/dev/null 2>&1
for folder in "$OSTREL_WINEPREFIX"/drive_c/users/*/*; do
    if [ -L "$folder" ]; then rm "$folder" && mkdir "$folder"; fi
done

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

# The files of a folder with their checksums, to see that nothing was replaced or removed.
fingerprint() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 sha1sum); }
for mode in AllUsers CurrentUser; do
    if [ "$mode" = AllUsers ]; then
        menu="$(windows_variable ProgramData)\\Microsoft\\Windows\\Start Menu\\Programs"
        root=HKLM
    else
        menu="$appdata\\Microsoft\\Windows\\Start Menu\\Programs"
        root=HKCU
    fi
    folder="C:\\Ostrel $mode"
    installed=$(unix_path "$folder")
    link="$(unix_path "$menu")/Ostrel.lnk"
    key="$root\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Ostrel"
    check "$mode: /D= installs into $folder" windows_command "\"$(winepath_of "$installer")\" /S /$mode /D=$folder"
    check "$mode: the programs are in $folder" test -f "$installed/ostrel.exe"
    check "$mode: it registered $folder" test "$(value_of "$key" InstallLocation)" = "$folder"
    uninstall=$(value_of "$key" QuietUninstallString)
    check "$mode: the registered uninstall waits for its exit code" \
        test "$uninstall" = "\"$folder\\Uninstall.exe\" /$mode /S _?=$folder"
    before=$(fingerprint "$installed")

    "$wine_run" "$folder\\ostrel.exe" >/dev/null 2>&1 &
    dialog=$!
    check "$mode: the dialog runs from $folder" eventually dialog_window
    check "$mode: a reinstall while the dialog runs fails" \
        fails_with_2 "$wine_run" "$installer" /S "/$mode"
    check "$mode: the uninstall while the dialog runs fails" fails_with_2 windows_command "$uninstall"
    check "$mode: every installed file is as it was" test "$(fingerprint "$installed")" = "$before"
    check "$mode: the Start-menu entry stays" test -f "$link"
    check "$mode: the registration stays" registered "$key"
    WINEPREFIX=$OSTREL_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null
    wait "$dialog"

    if [ "$mode" = AllUsers ]; then
        # ostrel-convert.exe reads standard input until the test closes the pipe.
        mkfifo "$work/held"
        "$wine_run" "$folder\\ostrel-convert.exe" -q -o - - <"$work/held" >/dev/null 2>&1 &
        converting=$!
        exec 4>"$work/held"
        sleep 2
        check "$mode: a reinstall while ostrel-convert.exe runs fails" \
            fails_with_2 "$wine_run" "$installer" /S "/$mode"
        check "$mode: every installed file is still as it was" \
            test "$(fingerprint "$installed")" = "$before"
        exec 4>&-
        wait "$converting"
    fi

    "$wine_run" "$hold" r "$folder\\README.txt" 20 >"$work/held.txt" 2>&1 &
    holder=$!
    check "$mode: a reader holds README.txt" eventually grep -q held "$work/held.txt"
    check "$mode: the uninstall while README.txt is held fails" \
        fails_with_2 windows_command "$uninstall"
    check "$mode: every installed file is still there" \
        test "$(fingerprint "$installed")" = "$before"
    check "$mode: the Start-menu entry stays with it" test -f "$link"
    check "$mode: the registration stays with it" registered "$key"
    kill "$holder" 2>/dev/null
    wait "$holder" 2>/dev/null
    WINEPREFIX=$OSTREL_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null

    check "$mode: once the programs are closed, the uninstall goes through" \
        windows_command "$uninstall"
    check "$mode: it took the folder away" eventually absent "$installed"
    check "$mode: it took the Start-menu entry away" absent "$link"
    check "$mode: it removed its registration" unregistered "$key"
done

check "nothing appeared in the home folder" test -z "$(find "$HOME" -mindepth 1 -print -quit)"
exit $failed
