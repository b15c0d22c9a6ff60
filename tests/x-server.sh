# The test scripts' X server, for a script to source. It gives:
#   start_x_server SIZE   an Xvfb of the script's own (SIZE as 1280x800), DISPLAY set to it;
#                         false when it never said which display it took
#   stop_x_server         ends it; call it from the script's clean-up
#   wait_until COMMAND... true once COMMAND is, polled for up to ten seconds
#   wait_within SECONDS COMMAND...  the same for up to SECONDS
#   focused_window        the window that has the keyboard focus, as the X server says
#   wait_for_focus WINDOW true once WINDOW has the keyboard focus, within ten seconds
# shellcheck shell=bash

x_server_pid=""
x_server_display_file=""

start_x_server() {
    x_server_display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$x_server_display_file" 2>/dev/null &
    x_server_pid=$!
    wait_until test -s "$x_server_display_file" || return 1
    export DISPLAY=":$(cat "$x_server_display_file")"
}

stop_x_server() {
    [ -n "$x_server_pid" ] && kill "$x_server_pid" 2>/dev/null
    [ -n "$x_server_pid" ] && wait "$x_server_pid" 2>/dev/null
    [ -n "$x_server_display_file" ] && rm -f "$x_server_display_file"
    x_server_pid=""
    x_server_display_file=""
}

wait_within() {
    local tries=$(($1 * 20))
    shift
    for _ in $(seq "$tries"); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

wait_until() { wait_within 10 "$@"; }

focused_window() {
    xdotool getwindowfocus 2>/dev/null
}

has_focus() { [ "$(focused_window)" = "$1" ]; }

wait_for_focus() {
    wait_until has_focus "$1"
}
