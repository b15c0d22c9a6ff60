/*
 * Translates the open and save dialogs' C record into a desktop request and copies the chosen path
 * back. Both entry points share ChooseFile and differ only in the save flag.
 */
#include "platform/mfc/CommDlg.h"

#include <cstring>

#include "platform/mfc/Desktop.h"

namespace {

BOOL ChooseFile(LPOPENFILENAMEA lpofn, bool save) {
    if (lpofn == nullptr || lpofn->lpstrFile == nullptr || lpofn->nMaxFile == 0) {
        return FALSE;
    }
    desktop::FileDialogRequest request;
    request.owner = lpofn->hwndOwner;
    // Walks the pairs up to an empty name: in "Text\0*.TXT\0\0" the steps are 5 and 6 characters,
    // and the last NUL ends the loop.
    for (const char* p = lpofn->lpstrFilter; p != nullptr && *p != '\0';) {
        desktop::FileFilter filter;
        filter.name = p;
        p += filter.name.size() + 1;
        filter.pattern = p;
        p += filter.pattern.size() + 1;
        request.filters.push_back(std::move(filter));
    }
    // The record counts from 1, the request from 0; an index of 0 selects the first filter too.
    request.selectedFilter = lpofn->nFilterIndex > 0 ? lpofn->nFilterIndex - 1 : 0;
    request.pathMustExist = (lpofn->Flags & OFN_PATHMUSTEXIST) != 0;
    request.fileMustExist = (lpofn->Flags & OFN_FILEMUSTEXIST) != 0;
    request.save = save;
    request.overwritePrompt = (lpofn->Flags & OFN_OVERWRITEPROMPT) != 0;

    const auto chosen = desktop::Current().ChooseFile(request);
    // The terminator needs room as well: with nMaxFile 260 a path of 259 characters fits.
    if (!chosen || chosen->size() + 1 > lpofn->nMaxFile) {
        return FALSE;
    }
    std::memcpy(lpofn->lpstrFile, chosen->c_str(), chosen->size() + 1);
    return TRUE;
}

}  // namespace

BOOL GetOpenFileNameA(LPOPENFILENAMEA lpofn) {
    return ChooseFile(lpofn, false);
}

BOOL GetSaveFileNameA(LPOPENFILENAMEA lpofn) {
    return ChooseFile(lpofn, true);
}
