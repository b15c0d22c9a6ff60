#!/usr/bin/env bash
# ostrel-convert.exe under Wine stopped in the middle of a large run: by a console's Ctrl+C
# (SIGINT to Wine, which the console control handler ends with a failure status) and by a kill
# of the process (as taskkill /f ends it). Each leaves the earlier KML file byte for byte, or
# none where there was none, and no file of ours beside it.
#   interrupt-test.sh WINE_RUN OSTREL_CONVERT_EXE
set -uo pipefail
wine_run=$1 exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 -c "
g = b'\$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n'
open('big.log', 'wb').write(g * (300 * (1 << 20) // len(g)))"
failed=0
check() {
    if [ "$2" = 0 ]; then echo "ok   $1"; else echo "FAIL $1: $3"; failed=1; fi
}

for earlier in yes no; do
    for stop in INT KILL; do
        rm -rf out && mkdir out
        [ $earlier = yes ] && echo "an earlier document" >out/int.kml
        "$wine_run" "$exe" -q -o 'out\int.kml' big.log &
        runner=$!
        # Until the document has grown past 4 MB in its hidden file.
        size=0
        for _ in $(seq 3000); do
            size=$(stat -c %s out/.int.kml.ostrel-new 2>/dev/null || echo 0)
            [ "$size" -gt 4194304 ] && break
            sleep 0.01
        done
        check "$stop with earlier KML $earlier: the run was writing its document" \
            "$([ "$size" -gt 4194304 ]; echo $?)" "$size bytes"
        if [ $stop = INT ]; then
            pkill -INT -f 'ostrel-convert.exe -q -o out'
        else
            pkill -KILL -f 'ostrel-convert.exe -q -o out'
        fi
        wait $runner
        code=$?
        sleep 1  # the Wine server closes a killed process's handles
        names=$(ls -A out | tr '\n' ' ')
        check "$stop with earlier KML $earlier: not a success" "$([ $code -ne 0 ]; echo $?)" "exit $code"
        if [ $earlier = yes ]; then
            check "$stop: the earlier KML stays, alone" \
                "$([ "$names" = "int.kml " ] && [ "$(cat out/int.kml)" = "an earlier document" ]; echo $?)" "$names"
        else
            check "$stop: no file appears" "$([ -z "$names" ]; echo $?)" "$names"
        fi
    done
done
exit $failed
