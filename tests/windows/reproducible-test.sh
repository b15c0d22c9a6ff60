#!/usr/bin/env bash
# Two builds of one commit give the same program files: the same sources built again, in a
# fresh folder at another time, give ostrel.exe and ostrel-convert.exe byte for byte.
#   reproducible-test.sh SOURCE_DIR TOOLCHAIN_FILE RESOURCE_TOOL OSTREL_EXE OSTREL_CONVERT_EXE
set -uo pipefail
source=$1 toolchain=$2 tool=$3 dialog=$4 convert=$5
again=$(mktemp -d)
trap 'rm -rf "$again"' EXIT
cmake -S "$source" -B "$again" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DOSTREL_WERROR=ON -DOSTREL_RESOURCE_TOOL="$tool" -DBUILD_TESTING=OFF >/dev/null ||
    { echo "FAIL the second build configures"; exit 1; }
cmake --build "$again" -j "$(nproc)" --target ostrel ostrel-convert >/dev/null ||
    { echo "FAIL the second build builds"; exit 1; }
failed=0
for program in "$dialog" "$convert"; do
    name=$(basename "$program")
    if cmp "$program" "$again/bin/$name"; then
        echo "ok   $name is the same in both builds"
    else
        echo "FAIL $name differs between the two builds"
        failed=1
    fi
done
exit $failed
