#!/usr/bin/env bash
# ostrel-convert.exe under Wine against the Linux build's ostrel-convert: the same documents,
# byte for byte, the same messages and the same exit codes, for every fixture and option.
# Messages that carry a system text compare up to that text, which is the system's own.
#   command-line-test.sh WINE_RUN OSTREL_CONVERT_EXE LINUX_OSTREL_CONVERT FIXTURE...
set -uo pipefail
wine_run=$1 exe=$2 linux=$3
shift 3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/linux" "$work/windows"
for fixture in "$@"; do
    cp "$fixture" "$work/linux/"
    cp "$fixture" "$work/windows/"
done
# Logs of our own beside the fixtures: another talker, a damaged checksum, a name beyond ASCII.
for side in linux windows; do
    printf '$GNGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*59\r\n' \
        >"$work/$side/gn.log"
    printf '$GPGGA,1,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*00\r\n$GPGGA,2,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n' \
        >"$work/$side/damaged.log"
    cp "$work/$side/gn.log" "$work/$side/Fahrt-über-Zürich.log"
done

failed=0
# Runs one side in its folder: exit code, standard output and standard error (CR LF read as LF)
# into files named after the case. $stdin names a file of the side's folder for standard input;
# $append_stdout one that standard output is appended to.
run() {
    local side=$1 name=$2
    shift 2
    local program=("$linux")
    [ "$side" = windows ] && program=("$wine_run" "$exe")
    local out="../$side-$name.out"
    (cd "$work/$side" &&
        if [ -n "${append_stdout:-}" ]; then
            "${program[@]}" "$@" <"${stdin:-/dev/null}" >>"$append_stdout" 2>"../$side-$name.err"
        else
            "${program[@]}" "$@" <"${stdin:-/dev/null}" >"$out" 2>"../$side-$name.err"
        fi
        echo $? >"../$side-$name.code")
    touch "$work/$side-$name.out"
    sed -i 's/\r$//' "$work/$side-$name.err"
}

# compare NAME [--system-text] [--text-output] ARGS...: both sides run ARGS; every document
# they wrote (KML, KMZ, GPX), their outputs and exit codes must be equal. A KMZ is compared
# whole and by its unpacked document too, so that a difference says where it lies. A text on standard output (not a
# document) has Windows' line ends on Windows.
compare() {
    local name=$1 systemText=0 textOutput=0
    shift
    if [ "$1" = --system-text ]; then systemText=1; shift; fi
    if [ "$1" = --text-output ]; then textOutput=1; shift; fi
    rm -f "$work"/linux/*.km[lz] "$work"/windows/*.km[lz] "$work"/linux/*.gpx "$work"/windows/*.gpx \
        "$work"/linux/*.geojson "$work"/windows/*.geojson
    run linux "$name" "$@"
    run windows "$name" "$@"
    [ $textOutput = 1 ] && sed -i 's/\r$//' "$work/windows-$name.out"
    local problems=()
    cmp -s "$work/linux-$name.code" "$work/windows-$name.code" ||
        problems+=("exit $(cat "$work/linux-$name.code") on Linux, $(cat "$work/windows-$name.code") on Windows")
    cmp -s "$work/linux-$name.out" "$work/windows-$name.out" || problems+=("standard output differs")
    if [ $systemText = 1 ]; then
        # "ostrel-convert: LOG: " and then the system's text.
        diff <(sed 's/^\(ostrel-convert: [^:]*: \).*/\1/' "$work/linux-$name.err") \
             <(sed 's/^\(ostrel-convert: [^:]*: \).*/\1/' "$work/windows-$name.err") >/dev/null ||
            problems+=("messages differ")
    else
        cmp -s "$work/linux-$name.err" "$work/windows-$name.err" || problems+=("messages differ")
    fi
    local kml
    for kml in "$work"/linux/*.kml "$work"/linux/*.kmz "$work"/linux/*.gpx "$work"/linux/*.geojson; do
        [ -e "$kml" ] || continue
        if [ "${kml##*.}" = kmz ] &&
            ! cmp -s <(unzip -p "$kml" doc.kml) <(unzip -p "$work/windows/${kml##*/}" doc.kml); then
            problems+=("the doc.kml of ${kml##*/} differs")
        fi
        cmp -s "$kml" "$work/windows/${kml##*/}" || problems+=("${kml##*/} differs")
    done
    for kml in "$work"/windows/*.kml "$work"/windows/*.kmz "$work"/windows/*.gpx \
        "$work"/windows/*.geojson; do
        [ -e "$kml" ] || continue
        [ -e "$work/linux/${kml##*/}" ] || problems+=("${kml##*/} written only on Windows")
    done
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok   $name"
    else
        echo "FAIL $name: ${problems[*]}"
        diff "$work/linux-$name.err" "$work/windows-$name.err" | sed 's/^/     /'
        failed=1
    fi
}

for fixture in "$@"; do
    log=${fixture##*/}
    compare "$log" -v "$log"
done
compare view-options -v --range 5000 --tilt 45 --heading 90 -o view.kml harbour-walk.log
compare view-bounds -v --range 99999999 --tilt 99 --heading 999 -o bounds.kml harbour-walk.log
compare batch -v one-gga.log three-kinds-crlf.log three-kinds-cr.log
compare other-talker gn.log
compare talker-gn -v --talker GN gn.log
compare talker-any -v --talker any -o any.kml gn.log
compare talker-refused --talker PX gn.log
compare checksums --verify-checksums damaged.log
compare checksums-quiet -q --verify-checksums damaged.log
compare beyond-ascii -v Fahrt-über-Zürich.log
compare same-path -o harbour-walk.log harbour-walk.log
compare usage --tilt
compare usage-cluster -xq harbour-walk.log
compare usage-ambiguous --ver harbour-walk.log
compare usage-dash-log -v -dash.log
# Where getopt_long of mingw-w64 and of glibc part: the messages are the program's own.
compare usage-takes-no-value --quiet=1 harbour-walk.log
compare usage-abbreviation-takes-no-value --verb=1 harbour-walk.log
compare usage-dash-in-cluster -q- harbour-walk.log
compare usage-letter-beyond-ascii -é harbour-walk.log
compare usage-value-in-cluster -qvoview.kml harbour-walk.log
compare help --text-output --help
compare missing-log --system-text missing.log
compare missing-folder --system-text -o no/such/folder.kml harbour-walk.log
compare to-standard-output -o - harbour-walk.log
stdin=harbour-walk.log compare from-standard-input -v - -o stdin.kml
stdin=harbour-walk.log compare pipeline -o - -

# Tracks in time and the KML 2.2 document's options, on every fixture and on the rules' edges.
for fixture in "$@"; do
    log=${fixture##*/}
    compare "time-$log" -v --time -o "time-$log.kml" "$log"
done
compare time-from-date --time --date 2026-06-01 gga-without-date.log
compare time-after-rollover --time --not-before 2020-01-01 -o rollover.kml week-rollover.log
compare kml22-look --altitude absolute --extrude --line-color '#00ff00' --line-width 3 \
    --range 5000 -o look.kml midnight-drive.log
compare time-quiet -q --time --altitude relativeToGround midnight-drive.log
compare usage-not-before-without-time --not-before 2020-01-01 harbour-walk.log
compare usage-no-such-day --time --date 2026-02-30 harbour-walk.log
compare usage-line-color --line-color red harbour-walk.log

# Shaped tracks: split by every rule and simplified, on every fixture, timed and not.
for fixture in "$@"; do
    log=${fixture##*/}
    compare "kmz-$log" --time --split-time 5min -o "k-$log.kmz" "$log"
    compare "gpx-$log" --split-fix-loss -o "g-$log.gpx" "$log"
    compare "shaped-$log" -v --time --split-time 5min --split-distance 2km --split-fix-loss \
        --simplify 3m -o "shaped-$log.kml" "$log"
    compare "data-$log" --time --speed-unit mph --max-hdop 2 --min-satellites 5 \
        --max-speed 300km/h -o "d-$log.kml" "$log"
done
compare data-chosen --time --data speed,course,satellites --speed-unit kn receiver-data.log
# The track's statistics, on every fixture, alone and beside a document.
for fixture in "$@"; do
    log=${fixture##*/}
    compare "stats-$log" --text-output --stats --split-time 5min "$log"
done
compare stats-beside --text-output --stats --gpx -o stats.gpx receiver-data.log
compare usage-stats-standard-output --stats -o - harbour-walk.log
# Coloured paths with their legends, the fixes' placemarks, and times for people in an offset.
for fixture in "$@"; do
    log=${fixture##*/}
    compare "colours-$log" --time --color-by speed --points --time-zone -05:30 \
        -o "c-$log.kmz" "$log"
done
compare colours-steps --color-by hdop --color-steps 1,2 --split-time 5min -o steps.kml \
    tunnel-and-days.log
compare colours-fix --color-by fix --kmz receiver-data.log
compare usage-colours-gpx --color-by fix --gpx receiver-data.log
compare usage-color-steps-alone --color-steps 1,2 harbour-walk.log
# GeoJSON for web maps, on every fixture, and to standard output.
for fixture in "$@"; do
    log=${fixture##*/}
    compare "geojson-$log" --split-time 5min --time-zone +01:00 -o "j-$log.geojson" "$log"
done
compare geojson-standard-output --geojson -o - receiver-data.log
# Logs merged into one document of each kind, one of them missing.
compare merge-kml --merge --time -o merged.kml tunnel-and-days.log harbour-walk.log \
    midnight-drive.log
compare merge-gpx --system-text --merge -o merged.gpx receiver-data.log missing.log \
    harbour-walk.log
compare merge-geojson --merge --split-time 5min -o merged.geojson tunnel-and-days.log \
    gga-without-date.log harbour-walk.log
compare usage-merge-without-output --merge harbour-walk.log tunnel-and-days.log
compare gpx-offset --gpx --time-zone +02:00 -o offset.gpx receiver-data.log
# Zones by name are Linux's: on Windows the option says that it takes offsets only.
(cd "$work/windows" &&
    "$wine_run" "$exe" --time-zone Europe/Oslo harbour-walk.log >/dev/null 2>../zone-name.err)
code=$?
sed -i 's/\r$//' "$work/zone-name.err"
if [ "$code" = 2 ] && [ "$(head -1 "$work/zone-name.err")" = "ostrel-convert: invalid --time-zone \
'Europe/Oslo': an offset such as +02:00 (this system's programs know no zone names)" ]; then
    echo "ok   a zone's name is refused on Windows"
else
    echo "FAIL a zone's name on Windows: exit $code, $(cat "$work/zone-name.err")"
    failed=1
fi
compare usage-data-without-time --data speed receiver-data.log
compare usage-max-speed-unit --max-speed 90 receiver-data.log
compare shaped-lines --split-distance 500m --simplify 2m -o lines.kml tunnel-and-days.log
compare shaped-date --split-time 90s --date 2026-06-01 -o dated.kml gga-without-date.log
compare shaped-budget -v --time --split-fix-loss --max-points 5 -o budget.kml tunnel-and-days.log
compare kmz -v --time --split-fix-loss -o track.KMZ tunnel-and-days.log
compare kmz-by-option --kmz --altitude absolute harbour-walk.log
compare gpx -v --time --split-fix-loss --simplify 3m -o track.gpx tunnel-and-days.log
compare gpx-untimed --gpx midnight-drive.log
compare gpx-standard-output --gpx -o - harbour-walk.log
compare usage-gpx-named-kml --gpx -o track.kml harbour-walk.log
compare usage-split-time-unit --split-time 5 harbour-walk.log
compare usage-simplify-miles --simplify 3mi harbour-walk.log

# A standard stream redirected onto the log takes part in the share modes: the log stays whole.
# (A program that Wine starts from a Unix shell gets streams of no share mode at all.)
for side in linux windows; do cp "$work/$side/harbour-walk.log" "$work/$side/own.log"; done
stdin=own.log compare log-is-standard-input --system-text -o own.log -
append_stdout=own.log compare log-is-standard-output --system-text -o - own.log
for side in linux windows; do
    if cmp -s "$work/$side/own.log" "$work/$side/harbour-walk.log"; then
        echo "ok   the log stayed whole on $side"
    else
        echo "FAIL the log was changed on $side"
        failed=1
    fi
done

# Windows shells do not expand wildcards: the program does, in the folder's order of names, and
# says so of a pattern that matches nothing. (Quoted, so that bash leaves them to it.)
mkdir -p "$work/patterns"
for name in b.log a.log c.nmea; do cp "$work/windows/harbour-walk.log" "$work/patterns/$name"; done
(cd "$work/patterns" && "$wine_run" "$exe" -v '*.log' 'c.nm?a' '*.gpx' >/dev/null 2>../patterns.err)
code=$?
sed -i 's/\r$//' "$work/patterns.err"
expected='ostrel-convert: a.log: All done!
ostrel-convert: b.log: All done!
ostrel-convert: c.nmea: All done!
ostrel-convert: *.gpx: no file matches this pattern'
if [ "$code" = 1 ] && [ "$(sort "$work/patterns.err")" = "$(sort <<<"$expected")" ] &&
    [ -s "$work/patterns/a.log.kml" ] && [ -s "$work/patterns/b.log.kml" ] &&
    [ -s "$work/patterns/c.nmea.kml" ]; then
    echo "ok   wildcards expanded by the program"
else
    echo "FAIL wildcards expanded by the program: exit $code"
    sed 's/^/     /' "$work/patterns.err"
    failed=1
fi

# A path longer than the 260 characters of old, as a path of the manifest's long-path
# awareness and with the \\?\ prefix: the Linux build's document for the same log, which
# names the log by the path given.
long="$work/long/$(printf 'a%.0s' $(seq 100))/$(printf 'b%.0s' $(seq 100))/$(printf 'c%.0s' $(seq 100))"
mkdir -p "$long"
cp "$work/windows/harbour-walk.log" "$long/track.log"
windows_long="Z:$(tr / '\\' <<<"$long/track.log")"
for form in "$windows_long" "\\\\?\\$windows_long"; do
    rm -f "$long"/*.kml
    "$wine_run" "$exe" -v "$form" >/dev/null 2>"$work/long.err"
    code=$?
    (cd "$long" && "$linux" -o - track.log | sed "s|track.log|$(sed 's/[\\&|]/\\&/g' <<<"$form")|" \
        >"$long/expected.kml")
    if [ "$code" = 0 ] && [ "$(tr -d '\r' <"$work/long.err")" = "ostrel-convert: $form: All done!" ] &&
        cmp -s "$long/track.log.kml" "$long/expected.kml"; then
        echo "ok   a path of ${#form} characters"
    else
        echo "FAIL a path of ${#form} characters: exit $code"
        sed 's/^/     /' "$work/long.err"
        failed=1
    fi
done

exit $failed
