#!/usr/bin/env bash
# The bash completion of ostrel-convert, called as bash calls it after a Tab.
# The options come from the program's help, so the program is the one of this build.
#   completion-test.sh COMPLETION_SCRIPT OSTREL_CONVERT
set -uo pipefail
source "$1"
PATH=$(dirname "$2"):$PATH
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" && touch drive.log drive.nmea other.txt

passed=0
failed=0
# expect "WORDS OF THE LINE" "EXPECTED COMPLETIONS, sorted, space-separated"
expect() {
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _ostrel_convert
    local got
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
    if [[ $got == "$2" ]]; then
        passed=$((passed + 1))
    else
        echo "FAILED: '$1' gave '$got', expected '$2'"
        failed=$((failed + 1))
    fi
}

expect "ostrel-convert --ta" "--talker"
expect "ostrel-convert --v" "--verbose --verify-checksums --version"
expect "ostrel-convert --r" "--range --refresh --require-fix"
expect "ostrel-convert --" "--altitude --baud --color-by --color-steps --data --date --extrude --fly-to --follow --geojson --gpx --heading --help --kmz --line-color --line-width --max-hdop --max-points --max-speed --merge --min-satellites --network-link --not-before --output --points --quiet --range --refresh --require-fix --simplify --speed-unit --split-distance --split-fix-loss --split-time --stats --talker --tilt --time --time-zone --verbose --verify-checksums --version"
expect "ostrel-convert drive." "drive.log drive.nmea"
expect "ostrel-convert -o dr" "drive.log drive.nmea"
expect "ostrel-convert --talker G" "GA GB GI GL GN GP GQ"
expect "ostrel-convert --talker a" "any"
expect "ostrel-convert --data speed,hd" "speed,hdop"
expect "ostrel-convert --data n" "none"
expect "ostrel-convert --speed-unit k" "km/h kn"
expect "ostrel-convert --color-by s" "satellites speed"
expect "ostrel-convert --time-zone Europe/Osl" "Europe/Oslo"
expect "ostrel-convert --max-speed 90" "90km/h 90kn 90m/s 90mph"
expect "ostrel-convert --talker GP,G" "GP,GA GP,GB GP,GI GP,GL GP,GN GP,GP GP,GQ"
expect "ostrel-convert --talker GP,a" ""
expect "ostrel-convert --talker = B" "BD"
expect "ostrel-convert --tilt " ""
expect "ostrel-convert --split-t" "--split-time"
expect "ostrel-convert --split-time 5" "5h 5min 5s"
expect "ostrel-convert --simplify 2.5" "2.5km 2.5m"
expect "ostrel-convert --split-distance " ""
expect "ostrel-convert --simplify 5m" ""
expect "ostrel-convert --fol" "--follow"
expect "ostrel-convert --follow --baud 9" "9600"
expect "ostrel-convert --refresh " ""
expect "ostrel-convert --network-link dr" "drive.log drive.nmea"
expect "ostrel-convert --follow gp" "gpsd://localhost:2947"

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
