#pragma once
// A document written from the log's fixes once the log has been read: the KML 2.2 (and KMZ), GPX
// and GeoJSON documents. It gathers the fixes (FixReader) and, at the log's end, has them dated,
// kept, split and simplified as the run's choice asks (ShapePath) before it writes them.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "convert/documents/DocumentContext.h"
#include "convert/encode/DocumentWriter.h"
#include "convert/read/SentenceSink.h"
#include "convert/track/FixTexts.h"
#include "convert/track/Fixes.h"

namespace convert {

// What the reader found, into `counts`: the positions that no fix took (beyond the documents'
// ranges), which are none of the track's, and what its fixes carried of the receiver's data.
void CountReader(const FixReader& reader, RunCounts& counts);

class FixDocument : public SentenceSink {
public:
    FixDocument(DocumentWriter& writer, HANDLE hFile, const DocumentContext& run)
        : m_writer(writer), m_hFile(hFile), m_run(run), m_fixes(run.document.notBefore) {}

    void Begin(const char* log, std::size_t size) override;
    void Add(const Sentence& sentence) final { m_fixes.Add(sentence); }
    void FixLost(const char*) final { m_fixes.LoseFix(); }
    void End() final;
    bool Failed() const final { return m_writer.Failed(); }

    // The document of a path already shaped, whose statistics the run's counts hold.
    void WriteShaped(const std::vector<Fix>& path, bool timed, const FixTexts& texts);

protected:
    // The rest of the document, from the shaped fixes of the path; `timed` when it is a track
    // in time.
    virtual void Write(const std::vector<Fix>& fixes, bool timed) = 0;
    // A fix's timestamp as an XML Schema dateTime, in `buffer`.
    static std::string_view When(const Fix& fix, char (&buffer)[32]);
    // A fix's altitude as the KML documents write it: "0" where it has none.
    std::string_view Altitude(const Fix& fix, FixTextViews& texts) const;
    // The document's name: the log's file name, without its folders.
    std::string_view Name() const;
    // What the document says of its track for people: the log's path, where it is of one log,
    // and the track's statistics.
    std::string Description() const;

    DocumentWriter& m_writer;
    HANDLE m_hFile;
    const DocumentContext m_run;
    const FixTexts* m_texts = nullptr;

private:
    const char* m_log = nullptr;
    FixReader m_fixes;
};

}  // namespace convert
