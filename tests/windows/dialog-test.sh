#!/usr/bin/env bash
# The real ostrel.exe under Wine on a real X server (Xvfb), driven by the keyboard through
# xdotool through a whole conversion: type the log's path, change range and tilt, convert,
# answer "All done!"; then pick the log with the browse button and convert again; open the About
# box from the system menu; convert a long log with the busy cursor showing; close. The document is compared
# with the Linux build's for the same log and view.
#   dialog-test.sh WINE_RUN WINEPREFIX OSTREL_EXE LINUX_OSTREL_CONVERT CURSOR_PROBE LOG
set -uo pipefail
wine_run=$1 exe=$3 linux=$4 probe=$5 log=$6
source "$(dirname "$0")/../x-server.sh"
# A prefix whose Wine desktop is on this X server (the console tests' has none), and the
# program's trace lines (OutputDebugStringA) on its standard error.
export OSTREL_WINEPREFIX=$2 OSTREL_WINEDEBUG=-all,+debugstr

work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    stop_x_server
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/windows" "$work/linux"
cp "$log" "$work/windows/track.log"
cp "$log" "$work/linux/track.log"

start_x_server 1024x768 || { echo "FAIL the X server did not start"; exit 1; }

failed=0
check() {
    if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failed=1; fi
}
# The visible windows of a title, less the dialog's (xdotool matches titles without regard to
# letter case, and the message boxes are captioned "ostrel").
titled() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "${dialog:-none}"
}
# wait_for TITLE: such a window, within thirty seconds (Wine starts slowly). Without a window
# manager Wine leaves the X input focus on the dialog's window while its boxes and file dialog
# are up, so the X server cannot say when one of them has the keyboard: it gets a moment.
wait_for() {
    for _ in $(seq 300); do
        local found
        found=$(titled "$1" | head -n 1)
        if [ -n "$found" ]; then
            echo "$found"
            sleep 0.3
            return 0
        fi
        sleep 0.1
    done
    return 1
}
gone() {
    for _ in $(seq 100); do
        [ -z "$(titled "$1")" ] && return 0
        sleep 0.1
    done
    return 1
}
keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
type_text() { xdotool type --delay 60 "$1"; sleep 0.3; }

(cd "$work/windows" && exec "$wine_run" "$exe" 2>"$work/trace") &
pid=$!
dialog=$(wait_for Ostrel) || { echo "FAIL the dialog never opened"; exit 1; }
echo "ok   the dialog opened"
xdotool windowfocus --sync "$dialog" 2>/dev/null
sleep 0.5

# Tab stops in template order: OK, Cancel, input .../, Input file, KML file, KML .../,
# Convert to KML, Range, Tilt, Heading. The focus starts on OK.
keys Tab Tab Tab
typed_log=track.log
type_text "$typed_log"
# The dialog manager selects an edit's text as Tab enters it: typing replaces it.
keys Tab Tab Tab Tab
type_text '5000'
keys Tab
type_text '4x5'   # the number field refuses the letter
keys shift+Tab shift+Tab space
box=$(wait_for ostrel) && keys Return
check '"All done!" came and was answered' test -n "$box"
check 'the box closed' gone ostrel

(cd "$work/linux" && "$linux" --range 5000 --tilt 45 track.log)
check 'the document is the Linux build'"'"'s, byte for byte' \
    cmp "$work/windows/track.log.kml" "$work/linux/track.log.kml"

# The input browse button opens the system's file dialog; the file picked there is the log,
# under its full path, and the KML path follows it.
rm "$work/windows/track.log.kml"
keys shift+Tab shift+Tab shift+Tab shift+Tab space
open=$(wait_for Open)
check 'the input browse button opened the file dialog' test -n "$open"
# By its full path: the file dialog starts in the folder it was last used in, which may be an
# earlier run's.
windows_work="Z:${work//\//\\}"
type_text "$windows_work\\windows\\track.log"
keys Return
check 'the file dialog closed' gone Open
keys Tab Tab Tab Tab space
box=$(wait_for ostrel) && keys Return
check 'the picked log converted' test -n "$box"
check 'into its full path with ".kml"' grep -q '<name>Source file : [A-Z]:\\.*\\track\.log</name>' \
    "$work/windows/track.log.kml"
name() { sed 's#<name>Source file : .*</name>#<name>Source file : LOG</name>#' "$1"; }
check 'the same document but for the name of the log' \
    cmp <(name "$work/windows/track.log.kml") <(name "$work/linux/track.log.kml")

# The KML browse button opens the system's Save dialog: a file that exists brings a question
# (one more window: Wine captions it "Error") and No keeps the dialog; a new name is taken at once, and
# the document goes there. The focus starts on Convert.
visible_windows() { xdotool search --onlyvisible --name '.' 2>/dev/null | grep -vx "$dialog" | wc -l; }
windows_are() {
    for _ in $(seq 100); do
        [ "$(visible_windows)" -eq "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
keys shift+Tab space
check 'the KML browse button opened the Save dialog' test -n "$(wait_for 'Save As')"
open=$(visible_windows)
type_text "$windows_work\\windows\\track.log"
keys Return
check 'naming a file that exists asked first' windows_are $((open + 1))
keys n
check 'No kept the Save dialog' windows_are "$open"
keys Escape
check 'Cancel closed it' gone 'Save As'
keys space
check 'the KML browse button opened the Save dialog again' test -n "$(wait_for 'Save As')"
type_text "$windows_work\\windows\\picked.kml"
keys Return
check 'the Save dialog took the new name' gone 'Save As'
keys Tab space
box=$(wait_for ostrel) && keys Return
check 'the picked log converted into the new name' test -n "$box"
check 'the same document there' cmp "$work/windows/picked.kml" "$work/windows/track.log.kml"
check 'the file named in the question is untouched' cmp "$work/windows/track.log" "$log"

# A log dropped on the window, as a file manager drops it (XDND, which Wine hands the dialog as
# WM_DROPFILES), is its input file: Convert makes its document beside it. The focus is still
# on Convert.
rm -f "$work/windows/track.log.kml"
"$(dirname "$probe")/xdnd-drop" "$dialog" "$work/windows/track.log"
check 'the window took the dropped log' test $? -eq 0
keys space
box=$(wait_for ostrel) && keys Return
check 'the dropped log converted' test -n "$box"
check 'into its own name with ".kml"' cmp <(name "$work/windows/track.log.kml") \
    <(name "$work/linux/track.log.kml")

# The system menu by Alt+Space; "About Ostrel..." is its last entry (Wine's own "About Wine"
# has the same access key).
keys alt+space
keys Up Return
about=$(wait_for 'About Ostrel')
check 'the About box opened from the system menu' test -n "$about"
keys Return
check 'Enter closed the About box' gone 'About Ostrel'

# The busy cursor while a long log converts (a sparse log of 1 GiB of zeros takes seconds),
# read back from the X server, and the ordinary cursor again when "All done!" shows. The focus
# is back on the Convert button.
truncate -s 1G "$work/windows/zeros.log"
keys shift+Tab shift+Tab shift+Tab
typed_long=zeros.log
type_text "$typed_long"
keys Tab Tab Tab
xdotool mousemove --window "$dialog" 300 120
sleep 0.3
idle=$("$probe")
busy=""
xdotool key space
for _ in $(seq 600); do
    [ "$("$probe")" != "$idle" ] && busy=yes
    [ -n "$(titled ostrel)" ] && break
    sleep 0.02
done
box=$(wait_for ostrel)
check 'the long log converted' test -n "$box"
check 'the busy cursor showed while it did' test -n "$busy"
check 'the ordinary cursor is back under "All done!"' test "$("$probe")" = "$idle"
keys Return
rm -f "$work/windows/zeros.log" "$work/windows/zeros.log.kml"

keys Escape
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
check 'Escape closed the dialog and ended the program' bash -c "! kill -0 $pid 2>/dev/null"
wait "$pid"
check 'the program ended with exit code 0' test $? -eq 0
pid=""

# One trace line for each change the user made, and none for a handler's own write-back: the
# KML path that follows the input path, the canonical numbers. The layer's lines of where the
# focus went are not about the fields' texts.
expected=()
for ((i = 1; i <= ${#typed_log}; i++)); do expected+=("InputFileText: ${typed_log:0:i}"); done
expected+=("RangeText: 5" "RangeText: 50" "RangeText: 500" "RangeText: 5000")
expected+=("TiltText: 4" "TiltText: 45")
for ((i = 1; i <= ${#typed_long}; i++)); do expected+=("InputFileText: ${typed_long:0:i}"); done
check 'each change of the user wrote one trace line, and no write-back one' \
    diff <(printf '%s\n' "${expected[@]}") \
         <(sed -n 's/.*OutputDebugStringA ".* : atlTraceGeneral - \(.*\)\\n"$/\1/p' "$work/trace" |
               grep -v '^Focus: ')
exit $failed
