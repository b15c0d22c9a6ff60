#!/usr/bin/env bash
# The real ostrel program on a real X server (Xvfb), driven by the keyboard and the mouse
# through xdotool as a user drives it: once with no window manager, once under openbox with no
# key bindings of its own (so the program gets Alt+Space and Alt+F4 itself).
#   real-x-test.sh OSTREL OSTREL_CONVERT CURSOR_PROBE XDND_DROP
set -uo pipefail
ostrel=$1
convert=$2
probe=$3
xdnd_drop=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../x-server.sh"

work=$(mktemp -d)
wm_pid=""
pid=""
dialog_window=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
    stop_x_server
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/logs"
chmod 700 "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/home"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# --- the X server and the program -------------------------------------------------------

# Visible windows of the program: its dialog, and its box, menu or file dialog when one is up.
windows() {
    xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l
}

windows_are() { [ "$(windows)" -eq "$1" ]; }
# Waits for N windows. With the dialog alone again, until it has the keyboard focus back; with
# a box, menu or file dialog up, a moment for it to take the keyboard (a menu grabs it, and the
# X server's focus stays where it was).
wait_windows() {
    wait_until windows_are "$1" || return 1
    if [ "$1" -eq 1 ]; then
        wait_for_focus "$dialog_window"
    else
        sleep 0.3
    fi
}
window_named() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" >/dev/null 2>&1; }
ended() { ! kill -0 "$pid" 2>/dev/null; }

start_ostrel() {
    local try
    for try in 1 2; do
        # The trace of every field change is shown when a case fails.
        (cd "$work/logs" && OSTREL_TRACE=1 exec "$ostrel") >"$work/ostrel.out" 2>&1 &
        pid=$!
        if wait_until window_named Ostrel; then
            dialog_window=$(xdotool search --all --onlyvisible --pid "$pid" --name '^Ostrel$' |
                head -1)
            wait_for_focus "$dialog_window" || return 1
            sleep 0.2
            return 0
        fi
        # Now and then a connection to a busy Xvfb is refused at once; once more.
        ended || return 1
        wait "$pid" 2>/dev/null
    done
    return 1
}

# The exit status once the program has ended.
exit_status() {
    if ! wait_until ended; then
        echo running
        return
    fi
    wait "$pid"
    echo $?
    pid=""
}
# True when the program goes on with its dialog alone.
still_running() {
    sleep 0.3
    ! ended && windows_are 1
}

key() { xdotool key --clearmodifiers --delay 40 "$@"; sleep 0.25; }
type_text() { xdotool type --delay 10 "$1"; sleep 0.25; }

# --- the cases --------------------------------------------------------------------------

log='$GPRMC,123520,A,4807.038,N,01131.000,E,022.4,084.4,230394,,*6A'
printf '%s\r\n' "$log" >"$work/logs/drive.log"

# Tab stops in the template's order, from OK where the dialog opens: OK, Cancel, the input
# browse button, the input file, the KML file, the KML browse button, Convert, range, tilt,
# heading.
tabs() {
    [ "$1" -gt 0 ] || return 0
    # shellcheck disable=SC2046
    key $(for _ in $(seq "$1"); do echo Tab; done)
}

case_whole_conversion_by_keyboard() {
    start_ostrel || return 1
    tabs 3
    type_text "$work/logs/drive.log"  # the KML path follows
    tabs 4
    type_text 5000                    # Tab selects the field's text: typing replaces it
    tabs 1
    type_text 45
    key shift+Tab shift+Tab           # back to Convert; Enter presses the focused button
    key Return
    wait_windows 2 || return 1
    key Return                        # "All done!"
    wait_windows 1 || return 1
    key Escape
    [ "$(exit_status)" = 0 ] || return 1
    (cd "$work" && "$convert" -o expected.kml --range 5000 --tilt 45 "$work/logs/drive.log") &&
        cmp -s "$work/logs/drive.log.kml" "$work/expected.kml"
}

# A log dropped on the window (as a file manager drops it, by XDND) is its input file, and
# Convert makes its document beside it; text is no log.
case_a_dropped_log_converts() {
    rm -f "$work/logs/drive.log.kml"
    start_ostrel || return 1
    "$xdnd_drop" "$dialog_window" "$work/logs/drive.log" || { echo "  the drop was refused"; return 1; }
    tabs 6                                 # from OK to Convert
    key space
    wait_windows 2 || { echo "  no box after the conversion"; return 1; }
    key Return
    wait_windows 1 || return 1
    key Escape
    [ "$(exit_status)" = 0 ] || return 1
    (cd "$work" && "$convert" -o expected.kml "$work/logs/drive.log") &&
        cmp -s "$work/logs/drive.log.kml" "$work/expected.kml"
}

case_alt_space_on_ok_opens_the_menu_and_presses_nothing() {
    start_ostrel || return 1
    key alt+space
    wait_windows 2 || return 1   # the menu, and the program still runs
    key Escape
    wait_windows 1 || return 1
    key alt+space
    key a                                  # "&About Ostrel..."
    wait_until window_named "About Ostrel" || return 1
    key Escape
    still_running || return 1
    key Return                             # the focus is on OK again
    [ "$(exit_status)" = 0 ]
}

case_alt_space_in_a_field_types_nothing() {
    start_ostrel || return 1
    tabs 3
    type_text "$work/logs/dri"
    key alt+space
    wait_windows 2 || return 1
    key Escape
    wait_windows 1 || return 1
    type_text "ve.log"                     # a typed space would name another file
    tabs 3
    key space                              # Convert
    wait_windows 2 || return 1
    window_named Error && return 1
    key Return
    wait_windows 1 || return 1
    key alt+F4                             # the close box
    [ "$(exit_status)" = 0 ] && [ -s "$work/logs/drive.log.kml" ]
}

case_right_click_menu_and_the_about_box_keys() {
    start_ostrel || return 1
    xdotool mousemove --window "$dialog_window" 300 120 click 3
    wait_windows 2 || return 1
    key Up Return                          # the menu's last entry: About
    wait_until window_named "About Ostrel" || return 1
    key alt+space                          # the About box's own system menu
    wait_windows 3 || return 1
    key Escape
    wait_windows 2 || return 1
    key space                              # its OK button
    wait_windows 1 || return 1
    key alt+space
    key a
    wait_until window_named "About Ostrel" || return 1
    key Return
    wait_windows 1 || return 1
    key Escape                             # Cancel
    [ "$(exit_status)" = 0 ]
}

case_the_file_dialog_opens_and_cancels() {
    start_ostrel || return 1
    tabs 2
    key Return                             # the input browse button, focused
    wait_windows 2 || return 1
    key Escape
    wait_windows 1 || return 1
    still_running || return 1
    tabs 3
    key space                              # the KML browse button
    wait_windows 2 || return 1
    key Escape
    wait_windows 1 || return 1
    key Escape
    [ "$(exit_status)" = 0 ]
}

# --- the focus after a box --------------------------------------------------------------
# When a box, the About box, a file dialog or the system menu closes, the dialog takes the
# keyboard back, with a window manager or without: its window has the X input focus again and
# the control that had the focus has it again, in Qt and in the layer. These waits poll.

# The control the layer's focus is on: the last one its trace named.
layer_focus() { sed -n 's/.* : atlTraceGeneral - Focus: //p' "$work/ostrel.out" | tail -1; }
focus_on() { has_focus "$dialog_window" && [ "$(layer_focus)" = "$1" ]; }
press() { xdotool key --clearmodifiers "$@"; }
# A box or file dialog is up and has taken the X input focus from the dialog.
box_has_focus() { windows_are 2 && ! has_focus "$dialog_window" && [ -n "$(focused_window)" ]; }
# tab_to ID COUNT: COUNT presses of Tab bring the focus to control ID.
tab_to() {
    local _
    for _ in $(seq "$2"); do press Tab; done
    wait_until focus_on "$1" || { echo "  the focus did not reach $1"; return 1; }
}
# focus_comes_back ID NEXT...: the focus is back on control ID; each Tab moves it to the next
# control named; Enter there, in an edit field, ends the dialog with OK.
focus_comes_back() {
    wait_until windows_are 1 || return 1
    wait_until focus_on "$1" ||
        { echo "  not back on $1: X focus $(xdotool getwindowfocus 2>/dev/null)" \
               "(the dialog is $dialog_window), layer focus $(layer_focus)"; return 1; }
    shift
    local next
    for next in "$@"; do tab_to "$next" 1 || return 1; done
    press Return
    # A loaded machine may take its time to end the program.
    wait_within 30 ended
    local status
    status=$(exit_status)
    [ "$status" = 0 ] || { echo "  Enter on $next: the program's exit status is $status"; return 1; }
}

case_focus_back_after_a_message_box() {
    start_ostrel || return 1
    tab_to 1001 3 || return 1
    xdotool type "$work/logs/drive.log"
    tab_to 1004 3 || return 1
    press space                            # Convert
    wait_until box_has_focus || return 1
    press Return                           # "All done!"
    focus_comes_back 1004 1005
}

case_focus_back_after_the_about_box() {
    start_ostrel || return 1
    tab_to 1001 3 || return 1
    press alt+space
    wait_until windows_are 2 || return 1
    press a
    wait_until window_named "About Ostrel" && wait_until box_has_focus || return 1
    press Return                           # its OK button
    focus_comes_back 1001 1002
}

case_focus_back_after_the_input_file_dialog() {
    start_ostrel || return 1
    tab_to 1000 2 || return 1
    press Return
    wait_until box_has_focus || return 1
    press Escape
    focus_comes_back 1000 1001
}

case_focus_back_after_the_kml_file_dialog() {
    start_ostrel || return 1
    tab_to 1003 5 || return 1
    press space
    wait_until box_has_focus || return 1
    press Escape
    focus_comes_back 1003 1004 1005
}

case_focus_back_after_escape_from_the_system_menu() {
    start_ostrel || return 1
    tab_to 1002 4 || return 1
    press alt+space
    wait_until windows_are 2 || return 1
    press Escape
    focus_comes_back 1002 1003 1004 1005
}

# Every key on every stop: what the dialog manager does with it. "ends" is the program's exit,
# "stays" that it goes on with nothing shown, "shows" that a second window comes up.
case_keys_on_every_stop() {
    local stop key outcome
    while read -r stop key outcome; do
        start_ostrel || return 1
        tabs "$stop"
        key "$key"
        case $outcome in
            ends) [ "$(exit_status)" = 0 ] || { echo "  stop $stop, $key: did not end"; return 1; } ;;
            stays) still_running || { echo "  stop $stop, $key: did not stay"; return 1; }
                   kill "$pid"; wait "$pid" 2>/dev/null; pid="" ;;
            shows) wait_windows 2 || { echo "  stop $stop, $key: nothing shown"; return 1; }
                   kill "$pid"; wait "$pid" 2>/dev/null; pid="" ;;
        esac
    done <<'KEYS'
0 Return ends
0 space ends
0 Escape ends
1 Return ends
1 space ends
1 Escape ends
2 Return shows
2 space shows
2 Escape ends
3 Return ends
3 Escape ends
3 space stays
5 Return shows
6 Return shows
6 space shows
6 Escape ends
7 Return ends
7 Escape ends
8 a stays
9 Return ends
10 Escape ends
KEYS
}

# The busy cursor while a long log converts (a sparse log of 2 GiB of zeros takes seconds),
# read back from the X server, and the ordinary cursor again when the box shows. (The window
# refuses a pipe as its log, which would hold the run for as long as the test liked.)
case_busy_cursor_while_converting() {
    local slow=$work/slow.log
    rm -f "$slow" "$slow.kml"
    truncate -s 2G "$slow"
    start_ostrel || return 1
    local idle busy=""
    tabs 3
    type_text "$slow"
    tabs 3                                 # Convert
    xdotool mousemove --window "$dialog_window" 300 120
    sleep 0.3
    idle=$("$probe")
    key space
    for _ in $(seq 500); do
        [ "$("$probe")" != "$idle" ] && { busy=yes; break; }
        sleep 0.02
    done
    wait_within 120 windows_are 2 || echo "  no box after the conversion"
    sleep 0.3
    local during_box
    during_box=$("$probe")
    key Return
    key Escape
    exit_status >/dev/null
    rm -f "$slow" "$slow.kml"
    [ -n "$busy" ] || echo "  the cursor never changed from $idle"
    [ "$during_box" = "$idle" ] || echo "  the box shows the cursor $during_box, not $idle"
    [ -n "$busy" ] && [ "$during_box" = "$idle" ]
}

# --- running them -----------------------------------------------------------------------

passed=0
failed=0
run_all() {
    local name
    for name in $(declare -F | awk '{print $3}' | grep "^case_.*${REAL_X_CASES:-}"); do
        rm -f "$work/logs/drive.log.kml" "$work/expected.kml"
        if "$name"; then
            passed=$((passed + 1))
            echo "ok     $1: ${name#case_}"
        else
            failed=$((failed + 1))
            echo "FAILED $1: ${name#case_}"
            if [ -n "$pid" ]; then
                for window in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
                    echo "  window: $(xdotool getwindowname "$window")"
                done
            fi
            sed 's/^/  ostrel: /' "$work/ostrel.out"
        fi
        [ -n "$pid" ] && { kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=""; }
    done
}

start_x_server 1280x800 || { echo "FAIL the X server did not start"; exit 1; }
run_all "no window manager"
openbox --config-file "$here/openbox-rc.xml" >/dev/null 2>&1 &
wm_pid=$!
sleep 0.5
run_all openbox

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
