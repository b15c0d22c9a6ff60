#!/usr/bin/env bash
# ostrel-convert.exe --follow under Wine: a log that grows in steps is followed, and after each
# step the document becomes what the Linux build writes of the log so far; a console's Ctrl+C
# (SIGINT to Wine, a console control event to the program) ends the follow with exit 0 and the
# document of every fix, those that came after the last refresh included.
#   follow-test.sh WINE_RUN OSTREL_CONVERT_EXE LINUX_OSTREL_CONVERT SAMPLE_LOG
set -uo pipefail
wine_run=$1 exe=$2 linux=$3 sample=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failed=0
check() {
    if [ "$2" = 0 ]; then echo "ok   $1"; else echo "FAIL $1: $3"; failed=1; fi
}
lines=$(wc -l <"$sample")

# Until the follow's document is the Linux build's of the log so far, for at most 30 s.
caught_up() {
    "$linux" -q "$@" drive.log -o expected.kml || return 1
    for _ in $(seq 300); do
        cmp -s expected.kml live.kml && return 0
        sleep 0.1
    done
    return 1
}

for options in "" "--time"; do
    rm -f drive.log live.kml
    head -n 10 "$sample" >drive.log
    # shellcheck disable=SC2086
    "$wine_run" "$exe" -q --follow --refresh 0.2 $options drive.log -o live.kml &
    runner=$!
    # shellcheck disable=SC2086
    caught_up $options
    check "[$options] the first document" $? "$(ls -l)"
    for end in $((lines / 2)) "$lines"; do
        head -n "$end" "$sample" | tail -n +$(($(wc -l <drive.log) + 1)) >>drive.log
        # shellcheck disable=SC2086
        caught_up $options
        check "[$options] the document of $end lines" $? "$(wc -c <live.kml) bytes"
    done
    # Fixes after the last refresh: only the document that the stop writes has them.
    tail -n 8 "$sample" >>drive.log
    sleep 0.05
    pkill -INT -f 'ostrel-convert.exe -q --follow'
    wait $runner
    code=$?
    check "[$options] Ctrl+C: exit 0" "$code" "exit $code"
    # shellcheck disable=SC2086
    "$linux" -q $options drive.log -o expected.kml
    cmp -s expected.kml live.kml
    check "[$options] Ctrl+C: the document of the whole log" $? "$(cmp expected.kml live.kml)"
done
exit $failed
