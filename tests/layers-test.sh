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
    'convert/runs/Run.cpp|#include "dialog/Ostreldlg.h"|convert/runs includes "dialog/Ostreldlg.h" of dialog'
    'platform/mfc/CWnd.cpp|#include "platform/desktop/qt/QtDesktop.h"|mfc includes "platform/desktop/qt/QtDesktop.h" of desktop/qt'
    'convert/encode/Fragment.cpp|#include "platform/mfc/CWnd.h"|convert/encode includes "platform/mfc/CWnd.h" of mfc'
    'fuzz/F.cpp|#include "platform/mfc/CWinApp.h"|fuzz includes "platform/mfc/CWinApp.h" of mfc'
    'dialog/Fields.cpp|#include <QLineEdit>|Qt is included only in'
    'convert/read/ReadLog.cpp|#include <windows.h>|<windows.h> is included only in'
    'platform/kernel/FileApi.h|#include "platform/kernel/posix/OpenFileTable.h"|kernel includes "platform/kernel/posix/OpenFileTable.h" of kernel/posix'
    'convert/runs/Run.cpp|#include "../dialog/Ostreldlg.h"|"../dialog/Ostreldlg.h" climbs out of its folder'
    'tests/T.cpp|#include "tests/../dialog/Ostreldlg.h"|climbs out of its folder'
    'dialog/Fields.cpp|#include <convert/track/Fixes.h>|<convert/track/Fixes.h> is one of ours'
    'tools/Probe.cpp|#include <vector>|tools/Probe.cpp: its folder is not one of the layers'
    'convert/extra/Fast.cpp|#include "convert/track/Fixes.h"|convert/extra/Fast.cpp: its folder is not one of the layers'
    'convert/ConvertLog.cpp|#include <vector>|convert/ConvertLog.cpp: its folder is not one of the layers'
    'cli/Options.cpp|#include "dialog/Ostreldlg.h"|cli includes "dialog/Ostreldlg.h" of dialog'
    # The conversion's pipeline runs one way: base, encode, read, track, documents, the runs;
    # one back-arrow for each step.
    'convert/base/RunCounts.h|#include "convert/encode/Fragment.h"|convert/base includes "convert/encode/Fragment.h" of convert/encode'
    'convert/encode/XmlText.cpp|#include "convert/read/Recognition.h"|convert/encode includes "convert/read/Recognition.h" of convert/read'
    'convert/read/Reader.cpp|#include "convert/track/Fixes.h"|convert/read includes "convert/track/Fixes.h" of convert/track'
    'convert/track/Shape.cpp|#include "convert/documents/Kml22Document.h"|convert/track includes "convert/documents/Kml22Document.h" of convert/documents'
    'convert/documents/Gpx.cpp|#include "convert/runs/ConvertLog.h"|convert/documents includes "convert/runs/ConvertLog.h" of convert/runs'
    'convert/encode/FormatFragment.cpp|#include "convert/documents/Kml22Templates.h"|convert/encode includes "convert/documents/Kml22Templates.h" of convert/documents'
    'convert/base/TimeZone.cpp|#include "convert/read/NmeaTime.h"|convert/base includes "convert/read/NmeaTime.h" of convert/read'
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
