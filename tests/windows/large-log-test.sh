#!/usr/bin/env bash
# ostrel-convert.exe on logs of more than a gigabyte, sparse on /dev/shm: a log of 1.5 GB
# converts to its end on both machines; one of 3 GB converts on x86-64, and in the 32-bit
# program gives the one out-of-memory message, exit code 1 and no "All done!", and leaves the
# KML file empty.
#   large-log-test.sh WINE_RUN OSTREL_CONVERT_EXE ARCH LINUX_OSTREL_CONVERT
set -uo pipefail
wine_run=$1 exe=$2 arch=$3 linux=$4
folder=/dev/shm
[ -d "$folder" ] || folder=${TMPDIR:-/tmp}
work=$(mktemp -d "$folder/ostrel-large-XXXXXX")
trap 'rm -rf "$work"' EXIT

failed=0
check() {
    if "${@:2}"; then echo "ok   $1"; else echo "FAIL $1"; failed=1; fi
}

first='$GPGGA,1,130.500,N,145.300,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n'
last='\n$GPGGA,2,130.600,S,145.600,W,1,08,0.9,12.5,M,46.9,M,,*47'
# The document that the Linux build writes for the two positions alone, under the same name.
printf "$first$last" >"$work/big.log"
(cd "$work" && "$linux" -o expected.kml big.log) || exit 1

for size in 1536 3072; do
    printf "$first" >"$work/big.log"
    truncate -s "${size}M" "$work/big.log"
    printf "$last" | dd of="$work/big.log" bs=1 seek=$((size * 1048576 - ${#last} + 1)) \
        conv=notrunc status=none
    rm -f "$work/big.log.kml"
    (cd "$work" && "$wine_run" "$exe" -v big.log >out 2>err)
    code=$?
    err=$(tr -d '\r' <"$work/err")
    if [ "$arch" = i686 ] && [ "$size" -gt 2048 ]; then
        check "$size MiB: exit code 1" test "$code" = 1
        check "$size MiB: the one message is out of memory" test "$err" = \
            "ostrel-convert: big.log: Out of memory: the command could not be completed."
        check "$size MiB: the KML file is empty" test ! -s "$work/big.log.kml"
    else
        check "$size MiB: exit code 0" test "$code" = 0
        check "$size MiB: All done!" test "$err" = "ostrel-convert: big.log: All done!"
        check "$size MiB: the document holds both positions" \
            cmp "$work/big.log.kml" "$work/expected.kml"
    fi
done
rm -f "$work/big.log"
exit $failed
