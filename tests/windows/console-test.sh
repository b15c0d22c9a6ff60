#!/usr/bin/env bash
# ostrel-convert.exe in a console, as a user in cmd.exe sees it: names beyond ASCII read right
# whatever the console's code page, because messages to a console go to it as characters.
# console-screen.exe gives the program a console of its own and reads its screen back. Wine's
# console windows need an X server: the script starts its own, with a Wine prefix of its own.
#   console-test.sh WINE_RUN WINEPREFIX CONSOLE_SCREEN_EXE OSTREL_CONVERT_EXE
set -uo pipefail
wine_run=$1 screen=$3 exe=$4
source "$(dirname "$0")/../x-server.sh"
export OSTREL_WINEPREFIX=$2
work=$(mktemp -d)
cleanup() {
    WINEPREFIX=$OSTREL_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null
    stop_x_server
    rm -rf "$work"
}
trap cleanup EXIT
start_x_server 1024x768 || { echo "FAIL the X server did not start"; exit 1; }
cp "$screen" "$exe" "$work/"
printf '$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*59\r\n' \
    >"$work/Fahrt-über-Zürich.log"

failed=0
# expect NAME CODE_PAGE EXIT "SCREEN" ARGS...: the screen after the run, and its exit code.
expect() {
    local name=$1 codePage=$2 code=$3 shown=$4
    shift 4
    rm -f "$work/screen.txt"
    (cd "$work" && "$wine_run" console-screen.exe "$codePage" screen.txt ostrel-convert.exe "$@" \
        </dev/null >/dev/null 2>&1)
    local got=$?
    if [ "$got" = "$code" ] && [ "$(cat "$work/screen.txt" 2>/dev/null)" = "$shown" ]; then
        echo "ok   $name at code page $codePage"
    else
        echo "FAIL $name at code page $codePage: exit $got, the screen shows:"
        sed 's/^/     /' "$work/screen.txt" 2>/dev/null
        failed=1
    fi
}

for codePage in 437 65001 1252; do
    expect "a log's name" "$codePage" 0 \
        "ostrel-convert: Fahrt-über-Zürich.log: All done!" -v --talker GN Fahrt-über-Zürich.log
    expect "a missing log's name" "$codePage" 1 \
        "ostrel-convert: Straße-nach-Ås.log: File not found." Straße-nach-Ås.log
    expect "an option letter" "$codePage" 2 \
        "ostrel-convert: unknown option '-é'
Try 'ostrel-convert --help'." -é Fahrt-über-Zürich.log
done
exit $failed
