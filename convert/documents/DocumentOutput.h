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
    // With `discard`, nothing reaches the file: the run wants the track, not its document.
    DocumentOutput(ErrorSink& errors, HANDLE hFile, const DocumentKindRow& kind,
                   bool discard = false);
    DocumentOutput(const DocumentOutput&) = delete;
    DocumentOutput& operator=(const DocumentOutput&) = delete;

    FragmentWriter& Writer() { return m_writer; }
    // After the document's last fragment: the archive's end, if there is one. A failure there
    // is the writer's.
    void Finish();

private:
    class Nowhere final : public FragmentSink {
    public:
        bool Write(std::string_view) override { return true; }
    };

    std::optional<KmzArchive> m_archive;
    Nowhere m_nowhere;
    FragmentWriter m_writer;
};

}  // namespace convert
