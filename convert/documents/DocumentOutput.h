#pragma once
// Where a run's document goes: its file, through a KMZ archive when its kind is archived.

#include <optional>

#include "convert/base/DocumentKinds.h"
#include "convert/base/ErrorSink.h"
#include "convert/encode/DocumentWriter.h"
#include "convert/encode/ZipArchive.h"
#include "platform/kernel/WinTypes.h"

namespace convert {

class DocumentOutput {
public:
    // With `discard`, nothing reaches the file: the run wants the track, not its document.
    DocumentOutput(ErrorSink& errors, HANDLE hFile, const DocumentKindRow& kind,
                   bool discard = false);
    DocumentOutput(const DocumentOutput&) = delete;
    DocumentOutput& operator=(const DocumentOutput&) = delete;

    DocumentWriter& Writer() { return m_writer; }
    // After the document's last fragment: the archive's end, if there is one. A failure there
    // is the writer's.
    void Finish();

private:
    class Nowhere final : public DocumentSink {
    public:
        bool Write(std::string_view) override { return true; }
    };

    std::optional<ZipArchive> m_archive;
    Nowhere m_nowhere;
    DocumentWriter m_writer;
};

}  // namespace convert
