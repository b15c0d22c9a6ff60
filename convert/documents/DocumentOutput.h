#pragma once
// Where a run's document goes: its file, through a KMZ archive when its kind is archived.

#include <optional>

#include "convert/DocumentKinds.h"
#include "convert/ErrorSink.h"
#include "convert/documents/FragmentWriter.h"
#include "convert/documents/KmzArchive.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

class DocumentOutput {
public:
    DocumentOutput(ErrorSink& errors, HANDLE hFile, const DocumentKindRow& kind);
    DocumentOutput(const DocumentOutput&) = delete;
    DocumentOutput& operator=(const DocumentOutput&) = delete;

    FragmentWriter& Writer() { return m_writer; }
    // After the document's last fragment: the archive's end, if there is one. A failure there
    // is the writer's.
    void Finish();

private:
    std::optional<KmzArchive> m_archive;
    FragmentWriter m_writer;
};

}  // namespace convert
