#!/usr/bin/env bash
# What a change of the code's order must not change: every document, message and exit status of
# this build is the one of BASE, built here in a temporary folder. The fixtures x the option
# sets, standard output, usage errors and follows are compared byte for byte.
#   kml20: the KML 2.0 document, the dialog's and the command line's default, which keeps its
#          bytes while the documents of fixes gain what they gain: BASE is the commit before the
#          conversion's tree was first reorganised.
#   every: every kind of document, merges, statistics and follows, while the runs become one
#          layer and the tables complete; BASE is the commit before that. No difference is
#          allowed: the two mends of that work (a merge's view within its bounds, and its "All
#          done!" under -v) were made before BASE. Not compared: --help, whose lists the tables
#          now make, and --color-by's list of fields, which names the altitude first. (This mode
#          may go once that work has landed: the documents of fixes will change again, as their
#          readers' tests show.)
#   unchanged-output-test.sh SOURCE_TREE BASE OSTREL_CONVERT FIXTURE_FOLDER [kml20|every]
set -uo pipefail
tree=$1
base=$2
convert=$(realpath "$3")
fixtures=$(realpath "$4")
mode=${5:-kml20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! git -C "$tree" cat-file -e "$base^{commit}" 2>/dev/null; then
    echo "skipped: $tree holds no commit $base (a clone with its history does)"
    exit 77
fi
mkdir "$work/src"
git -C "$tree" archive "$base" | tar -x -C "$work/src"
if ! { cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DBUILD_TESTING=OFF >/dev/null &&
       cmake --build "$work/build" -j "$(nproc)" --target ostrel-convert >/dev/null; }; then
    echo "FAILED: $base did not build"
    exit 1
fi
before="$work/build/bin/ostrel-convert"

status=0
# run NAME ARGS...: both programs in folders of their own holding the fixtures, with the same
# arguments (and standard input from $input, /dev/null without); their exit codes, standard
# output and error and every file they leave compared.
run() {
    local name=$1
    shift
    local side program
    for side in before after; do
        program=$convert
        [[ $side == before ]] && program=$before
        rm -rf "$work/$side"
        mkdir "$work/$side"
        cp "$fixtures"/*.log "$work/$side/"
        (cd "$work/$side" && "$program" "$@" <"${input:-/dev/null}" >"../$side.out" \
             2>"../$side.err"
         echo $? >"../$side.code")
    done
    compare "$name"
}

compare() {
    local name=$1 file problems=()
    cmp -s "$work/before.code" "$work/after.code" ||
        problems+=("exit code $(cat "$work/before.code") became $(cat "$work/after.code")")
    cmp -s "$work/before.out" "$work/after.out" || problems+=("standard output differs")
    cmp -s "$work/before.err" "$work/after.err" ||
        problems+=("messages differ: $(diff "$work/before.err" "$work/after.err" | head -5)")
    if ! diff -r -q "$work/before" "$work/after" >/dev/null; then
        problems+=("files differ: $(diff -r -q "$work/before" "$work/after" | head -5)")
    fi
    if ((${#problems[@]})); then
        echo "FAILED: $name: ${problems[*]}"
        status=1
    fi
}

option_sets=(
    ""
    "-v"
    "--range 2500 --tilt 45 --heading 90"
    "--verify-checksums --require-fix"
    "--talkers GP,GN"
)
if [[ $mode == every ]]; then
    option_sets+=(
        "--time"
        "--kmz"
        "--gpx"
        "--geojson"
        "--stats"
        "--time --split-time 5min --split-fix-loss --simplify 2m --altitude absolute"
        "--split-distance 500m --max-points 5 --extrude --line-color #00ff00 --line-width 3"
        "--time --color-by speed --points --time-zone +01:00 --speed-unit kn"
        "--color-by fix --kmz --split-time 5min"
        "--color-by hdop --color-steps 1,2 --time"
        "--gpx --max-hdop 2 --min-satellites 5 --max-speed 200km/h --date 2026-06-01"
        "--time --talker any --not-before 2020-01-01 --data speed,hdop,satellites"
        "--geojson --split-fix-loss --stats -v"
    )
fi
logs=()
for log in "$fixtures"/*.log; do
    logs+=("${log##*/}")
done
for options in "${option_sets[@]}"; do
    read -r -a chosen <<<"$options"
    run "$mode: $options" "${chosen[@]}" "${logs[@]}"
done
for log in "${logs[@]}"; do
    run "KML 2.0 of $log to standard output" -o - "$log"
done
if [[ $mode == every ]]; then
    for options in "--time" "--gpx" "--kmz" "--geojson --stats" "-v --color-by speed --time"; do
        read -r -a chosen <<<"$options"
        run "a merge $options" --merge "${chosen[@]}" -o merged.out "${logs[@]}"
    done
    for log in "${logs[@]}"; do
        input="$fixtures/$log" run "$log through standard input to GPX" --gpx -o - -
    done
fi
usage_errors=(
    ""
    "--date 0000-12-31 a.log"
    "--simplify -1m a.log"
    "--gpx -o x.kml a.log"
    "--kmz --gpx a.log"
    "--max-points 1 a.log"
    "--refresh 0 --follow -o x.kml a.log"
    "-o a.log a.log"
    "--network-link a.log --follow -o x.kml b.log"
    "missing.log"
)
# The kinds' refusals came after the first base, which knows none of these options.
[[ $mode == every ]] && usage_errors+=(
    "--color-by speed --gpx a.log"
    "--points --geojson a.log"
    "--color-by fix --color-steps 1 a.log"
    "--color-steps 1 a.log"
    "--data speed a.log"
    "--date 2026-01-01 a.log"
    "--merge -o x.kml a.log a.log"
    "--speed-unit furlong a.log"
)
for arguments in "${usage_errors[@]}"; do
    read -r -a chosen <<<"$arguments"
    run "ostrel-convert $arguments" "${chosen[@]}"
done

# A follow of a whole log (the longest fixture), stopped once its document is there: the last
# document is the log's.
follow_log=$(cd "$fixtures" && ls -S -- *.log | head -1)
follow() {
    local name=$1 document=$2
    shift 2
    local side program pid
    for side in before after; do
        program=$convert
        [[ $side == before ]] && program=$before
        rm -rf "$work/$side"
        mkdir "$work/$side"
        cp "$fixtures/$follow_log" "$work/$side/"
        (cd "$work/$side" && exec "$program" --follow --refresh 0.2 "$@" -o "$document" \
            "$follow_log" >"../$side.out" 2>"../$side.err") &
        pid=$!
        for _ in $(seq 100); do
            [[ -s "$work/$side/$document" ]] && break
            sleep 0.1
        done
        sleep 0.5
        kill -INT "$pid"
        wait "$pid"
        echo $? >"$work/$side.code"
    done
    compare "$name"
}
follow "a follow to KML 2.0" live.kml
if [[ $mode == every ]]; then
    follow "a follow in time" live.kml --time --split-time 5min
    follow "a follow to GPX" live.gpx --gpx
    follow "a follow to KMZ" live.kmz --kmz --points
    follow "a follow to GeoJSON" live.geojson --geojson
fi
exit $status
