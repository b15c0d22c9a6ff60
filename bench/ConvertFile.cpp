/*
 * Runs one conversion for the benchmarks and turns its outcome into an exit status. A command-line
 * name is looked up in a table, the kind it gives is expanded into a full document choice, and the
 * run then works on two files opened here. Failures and counts come back through a caller object
 * during the run, so its code is final only after the output has been closed.
 */
#include "bench/ConvertFile.h"

#include <cstdio>

#include "convert/documents/DataFields.h"
#include "convert/runs/Run.h"
#include "platform/kernel/FileApi.h"
#include "platform/kernel/ScopedHandle.h"

namespace {

// Keeps the code of the first failure the run tells, and what the log held.
class BenchCaller final : public convert::RunCaller {
public:
    explicit BenchCaller(convert::RunCounts& counts) : m_counts(counts) {}
    void Say(const convert::RunMessage& message) override {
        // Later failures leave the code alone, so the one reported is where the trouble began.
        if (message.kind == convert::RunMessage::Kind::Failure && code == NO_ERROR) {
            code = message.systemError;
        }
    }
    // Each call replaces the earlier counts, writing straight into the object that ConvertFile was
    // given.
    void Counted(const std::string&, const convert::RunCounts& counts) override {
        m_counts = counts;
    }
    DWORD code = NO_ERROR;

private:
    convert::RunCounts& m_counts;
};

}  // namespace

DWORD ConvertFile(const char* log, const char* kml, convert::RunCounts& counts,
                  const convert::DocumentChoice& document) {
    kernel::ScopedHandle in(CreateFileA(log, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_READONLY, nullptr));
    if (!in.IsOpen()) {
        return GetLastError();
    }
    // CREATE_ALWAYS empties an existing file, and this happens for statistics alone too. The log
    // is opened first, so an unreadable log leaves an old output untouched.
    kernel::ScopedHandle out(
        CreateFileA(kml, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!out.IsOpen()) {
        return GetLastError();
    }
    // The dialog's own view texts and sentences.
    convert::RunRequest request;
    request.logs = {log};
    request.document = document;
    request.files = convert::OpenFiles{in.Get(), out.Get()};
    BenchCaller caller(counts);
    convert::Run(request, caller);
    in.Close();
    // The document's last bytes reach the file as it closes.
    if (!out.Close() && caller.code == NO_ERROR) {
        // Read directly after the failed close, before another call can change the last error.
        caller.code = GetLastError();
    }
    return caller.code;
}

convert::DocumentChoice ChoiceOf(BenchDocument kind) {
    convert::DocumentChoice document;
    // Kinds not named here fall through to Kml22: Simplified, for example, becomes Kml22 with time
    // set below and a simplify value of 5.
    document.kind = kind == BenchDocument::Default   ? convert::DocumentKind::Kml20
                    : kind == BenchDocument::Kmz     ? convert::DocumentKind::Kmz
                    : kind == BenchDocument::Gpx     ? convert::DocumentKind::Gpx
                    : kind == BenchDocument::GeoJson ? convert::DocumentKind::GeoJson
                                                     : convert::DocumentKind::Kml22;
    document.time = kind != BenchDocument::Default && kind != BenchDocument::Statistics;
    if (kind == BenchDocument::Colored) {
        document.color.by = convert::ColorChoice::By::Value;
        document.color.value = convert::IndexOf(*convert::DataFieldNamed("speed"));
    }
    if (kind == BenchDocument::Statistics) {
        document.statistics = true;
        document.discard = true;
    }
    if (kind == BenchDocument::Simplified) {
        document.shape.simplify = 5;
    }
    if (kind == BenchDocument::TimedWithoutData) {
        document.dataFields = 0;
    }
    return document;
}

std::optional<BenchDocument> BenchDocumentNamed(std::string_view name) {
    // Names must match exactly, including case; an unknown one gives nullopt.
    for (const BenchDocumentName& row : kBenchDocuments) {
        if (row.name == name) {
            return row.document;
        }
    }
    return std::nullopt;
}

int ConvertForBench(const char* log, const char* out, BenchDocument document) {
    convert::RunCounts counts;
    if (const DWORD error = ConvertFile(log, out, counts, ChoiceOf(document)); error != NO_ERROR) {
        std::fprintf(stderr, "the conversion failed (error %u)\n", static_cast<unsigned>(error));
        return 1;
    }
    return 0;
}
