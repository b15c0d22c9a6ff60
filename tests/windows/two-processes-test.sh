#!/usr/bin/env bash
# Two ostrel-convert.exe runs under Wine on one KML file at the same time: Windows keeps the
# file to the first, and the second is refused with the sharing violation and says so of the
# KML file. Each
# run either converts or is refused; the file holds one whole document, never a mixture.
#   two-processes-test.sh WINE_RUN OSTREL_CONVERT_EXE LINUX_OSTREL_CONVERT
set -uo pipefail
wine_run=$1 exe=$2 linux=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/a" "$work/b"
gga='$GPGGA,1,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47'
for _ in $(seq 200000); do echo "$gga"; done >"$work/a/a.log"
echo "$gga" >"$work/b/b.log"
(cd "$work/a" && "$linux" -o ../a.kml a.log) && (cd "$work/b" && "$linux" -o ../b.kml b.log) ||
    exit 1
kml="Z:$(tr / '\\' <<<"$work/same.kml")"

failed=0 refused=0
for attempt in $(seq 10); do
    printf 'old' >"$work/same.kml"
    (cd "$work/a" && "$wine_run" "$exe" -o "$kml" a.log 2>../a.err; echo $? >../a.code) &
    (cd "$work/b" && "$wine_run" "$exe" -o "$kml" b.log 2>../b.err; echo $? >../b.code) &
    wait
    for run in a b; do
        code=$(cat "$work/$run.code") err=$(tr -d '\r' <"$work/$run.err")
        if [ "$code" = 0 ] && [ -z "$err" ]; then
            :
        elif [ "$code" = 1 ] && [[ "$err" == "ostrel-convert: $kml: "* ]] &&
            [ "$(wc -l <"$work/$run.err")" = 1 ]; then  # the system's one text, of the KML file
            refused=$((refused + 1))
        else
            echo "FAIL try $attempt, run $run: exit $code: $err"
            failed=1
        fi
    done
    if ! cmp -s "$work/same.kml" "$work/a.kml" && ! cmp -s "$work/same.kml" "$work/b.kml" &&
        [ "$(cat "$work/same.kml")" != old ]; then
        echo "FAIL try $attempt: the file holds neither document whole"
        failed=1
    fi
done
echo "$refused of 20 runs refused"
[ $failed = 0 ] && echo "ok   each run converted or was refused, and the file holds one whole document"
exit $failed
