#!/usr/bin/env bash
# The conversion's tree is being reorganised (read, track, documents, one table of document
# kinds) with no change a user can see: every document, message and exit status of this build
# is the one of BASE, the commit before that work, built here in a temporary folder. The
# fixtures x the option sets of every document kind, standard output, usage errors and a
# follow of each kind are compared byte for byte. Once that work has landed this test has done
# its job and goes.
#   unchanged-output-test.sh SOURCE_TREE BASE OSTREL_CONVERT FIXTURE_FOLDER
set -uo pipefail
tree=$1
base=$2
convert=$(realpath "$3")
fixtures=$(realpath "$4")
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
# arguments; their exit codes, standard output and error and every file they leave compared.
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
        (cd "$work/$side" && "$program" "$@" >"../$side.out" 2>"../$side.err"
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
    "--time"
    "--time --date 2026-06-01 --altitude absolute --extrude"
    "--altitude relativeToGround --line-color #00ff00 --line-width 3 --range 2500 --tilt 45 --heading 90"
    "--time --not-before 2020-01-01 --verify-checksums --require-fix"
    "--time --split-time 5min --split-distance 2km --split-fix-loss"
    "--split-distance 500m --simplify 2m"
    "--time --split-fix-loss --max-points 3 --altitude absolute"
    "--talkers GP,GN --simplify 5m --max-points 40"
    "--date 2026-06-01"
)
logs=()
for log in "$fixtures"/*.log; do
    logs+=("${log##*/}")
done
for options in "${option_sets[@]}"; do
    read -r -a chosen <<<"$options"
    for kind in "" --kmz --gpx; do
        run "$kind $options" ${kind:+"$kind"} "${chosen[@]}" "${logs[@]}"
    done
done
for log in "${logs[@]}"; do
    run "KML 2.2 of $log to standard output" --time -o - "$log"
    run "GPX of $log to standard output" --gpx -o - "$log"
done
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
follow "a follow to KML 2.2 with time and splits" live.kml --time --split-time 5min
follow "a follow to KMZ" live.kmz --simplify 2m
follow "a follow to GPX" live.gpx --split-fix-loss
exit $status
