#!/usr/bin/env bash
# ostrel-convert.exe --follow under Wine: a log that grows in steps is followed, and after each
# step the document becomes what the Linux build writes of the log so far; a console's Ctrl+C
# (SIGINT to Wine, a console control event to the program) ends the follow with exit 0 and the
# document of every fix, those that came after the last refresh included.
# A reader (hold-file, a program of ours) that holds the document open, with each share mode,
# while the log grows never ends the follow: once it lets go, the document catches up; one that
# holds it at the stop is waited for. Names that Windows opens as devices are refused, a name's
# trailing dot is dropped before the format is chosen from it, and a network link's href is the
# document's UTF-8 name, percent-encoded once.
#   follow-test.sh WINE_RUN OSTREL_CONVERT_EXE LINUX_OSTREL_CONVERT SAMPLE_LOG HOLD_FILE_EXE
set -uo pipefail
wine_run=$1 exe=$2 linux=$3 sample=$4 hold=$5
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

# A reader that holds the document, with each share mode, for 3 s while the log grows.
rm -f drive.log live.kml
head -n 10 "$sample" >drive.log
"$wine_run" "$exe" --follow --refresh 0.2 drive.log -o live.kml 2>follow-err.txt &
runner=$!
caught_up
check "[held] the first document" $? "$(ls -l)"
end=10
for share in rwd rw r -; do
    "$wine_run" "$hold" "$share" live.kml 3 >held.txt &
    holder=$!
    for _ in $(seq 100); do grep -q held held.txt && break; sleep 0.1; done
    end=$((end + 10))
    head -n "$end" "$sample" | tail -n 10 >>drive.log
    wait "$holder"
    caught_up
    check "[held $share] the follow goes on, and its document is the Linux build's" $? \
        "$(cat follow-err.txt)"
done
# Held at the stop: the last document waits for the reader.
"$wine_run" "$hold" r live.kml 3 >held.txt &
holder=$!
for _ in $(seq 100); do grep -q held held.txt && break; sleep 0.1; done
tail -n 8 "$sample" >>drive.log
sleep 0.3
pkill -INT -f 'ostrel-convert.exe --follow --refresh 0.2 drive.log'
wait $runner
code=$?
wait "$holder"
check "[held at the stop] exit 0" "$code" "exit $code: $(cat follow-err.txt)"
"$linux" -q drive.log -o expected.kml
cmp -s expected.kml live.kml
check "[held at the stop] the document of the whole log" $? "$(cmp expected.kml live.kml)"
grep -q "another program held the document" follow-err.txt
check "[held] a note says how often the document was held" $? "$(cat follow-err.txt)"

# The follow's document is its own while it runs: another follow or a run on it is refused.
rm -f drive.log live.kml
head -n 10 "$sample" >drive.log
"$wine_run" "$exe" -q --follow --refresh 0.2 drive.log -o live.kml &
runner=$!
caught_up
for other in "--follow drive.log -o live.kml" "drive.log -o .\\live.kml" "drive.log -o LIVE.KML"; do
    # shellcheck disable=SC2086
    err=$("$wine_run" "$exe" -q $other 2>&1 >/dev/null)
    code=$?
    # Wine's text of ERROR_SHARING_VIOLATION, or Windows' own.
    [ "$code" = 1 ] && [[ "$err" == *"Sharing violation."* || "$err" == *"another process"* ]]
    check "[held] '$other' beside the follow is refused" $? "exit $code: $err"
done
# Nor by its short name, which Windows gives a long one as well.
"$wine_run" "$exe" -q --follow --refresh 0.2 drive.log -o "live document.kml" &
long_runner=$!
for _ in $(seq 300); do [ -f "live document.kml" ] && break; sleep 0.1; done
short=$("$wine_run" cmd /c dir /x 2>/dev/null | tr -d '\r' |
        awk '/ live document\.kml$/ { print $(NF - 2) }')
cp "live document.kml" followed.kml
err=$("$wine_run" "$exe" -q "$sample" -o "$short" 2>&1 >/dev/null)
code=$?
[ -n "$short" ] && [ "$short" != "live document.kml" ] && [ "$code" = 1 ] &&
    [[ "$err" == *"Sharing violation."* || "$err" == *"another process"* ]] &&
    cmp -s followed.kml "live document.kml"
check "[held] the followed document by its short name '$short' is refused" $? "exit $code: $err"
pkill -INT -f 'ostrel-convert.exe -q --follow --refresh 0.2 drive.log -o live document.kml'
wait $long_runner
# Written again from its start and past where it was read: seen, and read from its start.
head -n 30 "$sample" | tail -n 20 >rewrite.log
cat rewrite.log >drive.log.new
dd if=drive.log.new of=drive.log bs=1M conv=notrunc status=none  # one write
{ head -n 10 "$sample"; cat rewrite.log; } >both.log
sleep 1
"$linux" -q both.log -o expected.kml
sed -i "s|both.log|drive.log|g" expected.kml
for _ in $(seq 300); do cmp -s expected.kml live.kml && break; sleep 0.1; done
cmp -s expected.kml live.kml
check "[rewritten] the document holds the fixes before and after the rewrite" $? \
    "$(cmp expected.kml live.kml)"
pkill -INT -f 'ostrel-convert.exe -q --follow --refresh 0.2 drive.log'
wait $runner

# A second Ctrl+C ends a long simplification at once, with exit 130: the first comes once the
# whole log is read (Wine reads it through a descriptor of its own, whose offset tells).
python3 -c 'import importlib.machinery, sys, types
loader = importlib.machinery.SourceFileLoader("safety", sys.argv[1])
safety = types.ModuleType(loader.name)
safety.__file__ = loader.path
loader.exec_module(safety)
open("walk.log", "w", newline="").write(safety.random_walk(3000000))' \
    "$(dirname "$0")/../cli/follow-safety-test.py"
read_to_end() {
    local size pid fd
    size=$(stat -c %s walk.log)
    for pid in $(pgrep -f 'ostrel-convert.exe --follow --simplify 1m walk.log'); do
        for fd in /proc/"$pid"/fd/*; do
            if [ "$(readlink "$fd")" = "$PWD/walk.log" ] &&
               [ "$(awk '/^pos:/ { print $2 }' "/proc/$pid/fdinfo/${fd##*/}")" -ge "$size" ]; then
                return 0
            fi
        done 2>/dev/null
    done
    return 1
}
# "At once" counts Wine's own exit, which has taken over two seconds on a loaded machine (i686,
# beside a parallel suite); the Linux follow tests hold the program itself to a second.
at_once_ms=4000
"$wine_run" "$exe" --follow --simplify 1m walk.log -o walk.kml 2>walk-err.txt &
runner=$!
for _ in $(seq 600); do read_to_end && break; sleep 0.1; done
sleep 0.3
pkill -INT -f 'ostrel-convert.exe --follow --simplify 1m walk.log'
sleep 1
started=$(date +%s%N)
pkill -INT -f 'ostrel-convert.exe --follow --simplify 1m walk.log'
wait $runner
code=$?
took=$((($(date +%s%N) - started) / 1000000))
[ "$code" = 130 ] && [ "$took" -lt "$at_once_ms" ]
check "[second Ctrl+C] exit 130 at once" $? "exit $code after $took ms: $(cat walk-err.txt)"
# The same for every kind of document, the stops coming while the first one is written.
for _ in $(seq 5000); do head -n "$lines" "$sample"; done >week.log
for _ in $(seq 6); do cat week.log week.log; done >big.log
for options in "-q" "--points" "--kmz" "--gpx" "--geojson"; do
    out=big.kml
    [[ "$options" == *--gpx* ]] && out=big.gpx
    [[ "$options" == *--kmz* ]] && out=big.kmz
    [[ "$options" == *--geojson* ]] && out=big.geojson
    # shellcheck disable=SC2086
    "$wine_run" "$exe" --follow $options big.log -o "$out" 2>big-err.txt &
    runner=$!
    for _ in $(seq 600); do
        for pid in $(pgrep -f "ostrel-convert.exe --follow $options big.log"); do
            for fd in /proc/"$pid"/fd/*; do
                [ "$(readlink "$fd")" = "$PWD/big.log" ] &&
                    [ "$(awk '/^pos:/ { print $2 }' "/proc/$pid/fdinfo/${fd##*/}")" -ge \
                      "$(stat -c %s big.log)" ] && break 3
            done 2>/dev/null
        done
        sleep 0.1
    done
    pkill -INT -f "ostrel-convert.exe --follow $options big.log"
    sleep 0.02
    started=$(date +%s%N)
    pkill -INT -f "ostrel-convert.exe --follow $options big.log"
    wait $runner
    code=$?
    took=$((($(date +%s%N) - started) / 1000000))
    [ "$code" = 130 ] && [ "$took" -lt "$at_once_ms" ]
    check "[second Ctrl+C, $options] exit 130 at once" $? \
        "exit $code after $took ms: $(cat big-err.txt)"
done

# A one-shot run waits up to 2 s for a reader of the earlier document, then fails as before.
for share in rwd r; do
    "$wine_run" "$hold" "$share" live.kml 1 >held.txt &
    holder=$!
    for _ in $(seq 100); do grep -q held held.txt && break; sleep 0.1; done
    "$wine_run" "$exe" -q drive.log -o live.kml
    code=$?
    wait "$holder"
    check "[held $share] a one-shot run waits for a reader that lets go within 2 s" "$code" \
        "exit $code"
done
cp live.kml before.kml
"$wine_run" "$hold" r live.kml 6 >held.txt &
holder=$!
for _ in $(seq 100); do grep -q held held.txt && break; sleep 0.1; done
err=$("$wine_run" "$exe" -q drive.log -o other.kml 2>&1 >/dev/null; \
      "$wine_run" "$exe" -q "$sample" -o live.kml 2>&1 >/dev/null)
code=$?
wait "$holder"
[ "$code" = 1 ] && cmp -s before.kml live.kml
check "[held r] a one-shot run on a document held longer fails, and the document stays" $? \
    "exit $code: $err"

# Names that Windows opens as devices are never written; a LOG that is a port needs -o.
for name in NUL.kml aux.kmz COM1.kml "nul .kml" lpt9.gpx NUL: nul: AUX: NUL:.kml COM5.geojson. \
            'CONOUT$' 'CONIN$' 'x\NUL:'; do
    err=$("$wine_run" "$exe" -q drive.log -o "$name" 2>&1 >/dev/null)
    code=$?
    [ "$code" = 2 ] && [[ "$err" == *"is the name of a device"* ]]
    check "[device] -o '$name' is refused" $? "exit $code: $err"
done
err=$("$wine_run" "$exe" --follow COM5 2>&1 >/dev/null)
code=$?
[ "$code" = 2 ] && [[ "$err" == "ostrel-convert: the log 'COM5' is a device: give --output"* ]]
check "[device] --follow COM5 without -o is refused" $? "exit $code: $err"

# Two files of a run that are one, there yet or not, by any name: a usage error, nothing written.
rm -f fresh.log.kml
cp drive.log fresh.log
cp drive.log before.log
for run in "fresh.log fresh.log.kml" "fresh.log .\\FRESH.LOG.KML" \
           "--follow --network-link fresh.log -o live2.kml fresh.log" \
           "--follow --network-link LIVE2.kml. -o live2.kml fresh.log" \
           "--follow --network-link ÉTÉ.KML -o été.kml fresh.log"; do
    # shellcheck disable=SC2086
    err=$("$wine_run" "$exe" -q $run 2>&1 >/dev/null)
    code=$?
    [ "$code" = 2 ] && [[ "$err" == *"give each file a name of its own"* ]] &&
        cmp -s before.log fresh.log && [ ! -e fresh.log.kml ] && [ ! -e live2.kml ] &&
        [ ! -e été.kml ]
    check "[one file] '$run' is refused" $? "exit $code: $err"
done

# The format of the name that Windows stores: x.kmz. is x.kmz, a KMZ archive.
rm -f x.kmz
"$wine_run" "$exe" -q drive.log -o "x.kmz."
code=$?
[ "$code" = 0 ] && [ "$(head -c 2 x.kmz)" = PK ]
check "[trailing dot] -o x.kmz. writes the KMZ archive x.kmz" $? "exit $code: $(ls)"
# A document is no hidden file, though its new file was one until it took the name; one that
# its user hid stays hidden.
attributes=$("$wine_run" cmd /c attrib x.kmz 2>/dev/null | tr -d '\r')
[[ "$attributes" == *x.kmz* && "${attributes%%Z:*}" != *H* ]]
check "[attributes] the document is not hidden" $? "$attributes"
"$wine_run" cmd /c attrib +h x.kmz >/dev/null 2>&1
"$wine_run" "$exe" -q drive.log -o x.kmz
attributes=$("$wine_run" cmd /c attrib x.kmz 2>/dev/null | tr -d '\r')
[[ "${attributes%%Z:*}" == *H* ]]
check "[attributes] a document its user hid stays hidden when written again" $? "$attributes"

# A network link to a name beyond ASCII: its UTF-8, percent-encoded once.
rm -f live.kml
"$wine_run" "$exe" -q --follow --refresh 0.2 --network-link link.kml drive.log \
    -o "Fahrt über.kml" &
runner=$!
for _ in $(seq 300); do [ -f link.kml ] && break; sleep 0.1; done
pkill -INT -f 'ostrel-convert.exe -q --follow --refresh 0.2 --network-link'
wait $runner
grep -q "<href>Fahrt%20%C3%BCber.kml</href>" link.kml
check "[href] the link names Fahrt über.kml as Linux does" $? "$(cat link.kml 2>&1)"
exit $failed
