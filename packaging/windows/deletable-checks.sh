#!/bin/sh
# deletable-checks.sh FOLDER OUTPUT: for the installer's script, one CHECK_DELETABLE line for
# each file under FOLDER (the files that the installer packs), its path in Windows' form.
set -eu
cd "$1"
find . -type f | LC_ALL=C sort | sed -e 's|^\./||' -e 's|/|\\|g' |
    while IFS= read -r file; do
        printf '  !insertmacro CHECK_DELETABLE "%s"\n' "$file"
    done >"$2"
