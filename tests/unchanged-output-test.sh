#!/usr/bin/env bash
# The KML 2.0 document, the dialog's and the command line's default, keeps its bytes while the
# documents of fixes gain the receiver's data: every KML 2.0 document, message and exit status of
# this build is the one of BASE, the commit before the conversion's tree was reorganised, built
# here in a temporary folder. The fixtures x the option sets of the KML 2.0 document, standard
# output, usage errors and a follow are compared byte for byte. (While the tree was reorganised
# it compared every kind; the documents of fixes have changed since, as their readers' tests
# show.)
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
    "--range 2500 --tilt 45 --heading 90"
    "--verify-checksums --require-fix"
    "--talkers GP,GN"
)
logs=()
for log in "$fixtures"/*.log; do
    logs+=("${log##*/}")
done
for options in "${option_sets[@]}"; do
    read -r -a chosen <<<"$options"
    run "KML 2.0 $options" "${chosen[@]}" "${logs[@]}"
done
for log in "${logs[@]}"; do
    run "KML 2.0 of $log to standard output" -o - "$log"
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
exit $status
