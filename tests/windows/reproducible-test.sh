#!/usr/bin/env bash
# Two builds of one commit give the same program files, wherever they are built: the sources
# copied into a folder of another name and length, built there at another time, give
# ostrel.exe and ostrel-convert.exe byte for byte, and neither build's programs name a folder
# of the machine that built them.
#   reproducible-test.sh SOURCE_DIR TOOLCHAIN_FILE RESOURCE_TOOL OSTREL_EXE OSTREL_CONVERT_EXE
set -uo pipefail
source=$(cd "$1" && pwd) toolchain=$2 tool=$3 dialog=$4 convert=$5
build=$(cd "$(dirname "$dialog")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
again_source="$work/another source folder"
again="$work/b"
mkdir -p "$again_source"
# The sources as a checkout holds them, without any build folder.
git -C "$source" ls-files -z | (cd "$source" && xargs -0 cp --parents -t "$again_source") ||
    { echo "FAIL the sources could not be copied"; exit 1; }
cmake -S "$again_source" -B "$again" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DOSTREL_WERROR=ON -DOSTREL_RESOURCE_TOOL="$tool" \
    -DBUILD_TESTING=OFF >/dev/null ||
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
    folders=("$source" "$build" "$again_source" "$again")
    [ "${#HOME}" -gt 1 ] && folders+=("$HOME")
    for folder in "${folders[@]}"; do
        for built in "$program" "$again/bin/$name"; do
            if strings -a "$built" | grep -qF "$folder"; then
                echo "FAIL $built names the folder $folder"
                failed=1
            fi
        done
    done
done
exit $failed
