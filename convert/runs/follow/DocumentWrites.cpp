/*
 * Writes the document whole, commits it only if the track was written without failure, and sorts
 * failures by whether a later try may succeed.
 */
#include "convert/runs/follow/DocumentWrites.h"

#include "platform/kernel/DocumentFile.h"
#include "platform/kernel/ScopedHandle.h"

namespace convert {

WriteOutcome DocumentWrites::Write() {
    RunCounts counts;
    kernel::ScopedHandle file(kernel::CreateDocumentFile(m_kml.c_str(), kernel::PipeReader::Wait));
    int result = -1;
    if (file.IsOpen()) {
        result = m_track.Write(file.Get(), counts);
        if (result == LiveTrack::kCutShort) {
            // Drops any code recorded so far, which the next failed write would otherwise report
            // as its own.
            m_failures.Take();
            return WriteOutcome::CutShort;  // the handle's close leaves the earlier document
        }
    }
    if (result == 0 && kernel::CommitDocumentFile(file.Release())) {
        m_written = counts;
        m_error = NO_ERROR;
        return WriteOutcome::Written;
    }
    // The first code recorded during the write wins over the last error, which later calls may
    // have changed.
    m_error = m_failures.Take().value_or(GetLastError());
    if (m_error == ERROR_SHARING_VIOLATION || m_error == ERROR_ACCESS_DENIED) {
        ++m_held;
        return WriteOutcome::Held;
    }
    return WriteOutcome::Failed;
}

}  // namespace convert
