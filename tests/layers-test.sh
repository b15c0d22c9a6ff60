#!/usr/bin/env bash
# The include check: the tree passes it, and each kind of back-arrow fails it.
#   layers-test.sh CHECK_LAYERS SOURCE_TREE
set -uo pipefail
check=$1
tree=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
if ! python3 "$check" "$tree"; then
    status=1
fi

# A small tree of the same folders with one fault each: FILE, ITS INCLUDE LINE, THE COMPLAINT.
faults=(
    'convert/Run.cpp|#include "dialog/Ostreldlg.h"|convert includes "dialog/Ostreldlg.h" of dialog'
    'platform/mfc/CWnd.cpp|#include "platform/desktop/qt/QtDesktop.h"|mfc includes "platform/desktop/qt/QtDesktop.h" of desktop/qt'
    'convert/Fragment.cpp|#include "platform/mfc/CWnd.h"|convert includes "platform/mfc/CWnd.h" of mfc'
    'fuzz/F.cpp|#include "platform/mfc/CWinApp.h"|fuzz includes "platform/mfc/CWinApp.h" of mfc'
    'dialog/Fields.cpp|#include <QLineEdit>|Qt is included only in'
    'convert/ReadLog.cpp|#include <windows.h>|<windows.h> is included only in'
    'platform/kernel/FileApi.h|#include "platform/kernel/posix/OpenFileTable.h"|kernel includes "platform/kernel/posix/OpenFileTable.h" of kernel/posix'
    'convert/Run.cpp|#include "../dialog/Ostreldlg.h"|"../dialog/Ostreldlg.h" climbs out of its folder'
    'tests/T.cpp|#include "tests/../dialog/Ostreldlg.h"|climbs out of its folder'
    'dialog/Fields.cpp|#include <convert/Fixes.h>|<convert/Fixes.h> is one of ours'
    'tools/Probe.cpp|#include <vector>|tools/Probe.cpp: its folder is not one of the layers'
    'convert/extra/Fast.cpp|#include "convert/Fixes.h"|convert/extra/Fast.cpp: its folder is not one of the layers'
)
for fault in "${faults[@]}"; do
    IFS='|' read -r file line complaint <<<"$fault"
    rm -rf "$work/tree"
    mkdir -p "$work/tree/$(dirname "$file")"
    printf '%s\n' "$line" >"$work/tree/$file"
    if output=$(python3 "$check" "$work/tree"); then
        echo "FAILED: $file with $line passed the check"
        status=1
    elif [[ $output != *"$complaint"* ]]; then
        echo "FAILED: $file with $line: $output"
        status=1
    fi
done
exit $status
