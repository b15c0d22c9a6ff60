/*
 * Passes each fragment to the sink, or to the file when there is none, until a write fails or the
 * stop question is answered with true. Both set the same flag, after which fragments are dropped
 * and 0 is returned.
 */
#include "convert/encode/DocumentWriter.h"

#include "platform/kernel/FileApi.h"

namespace convert {

DWORD DocumentWriter::WriteFragment(HANDLE hFile, std::string_view fragment) {
    // A few thousand fragments take well under a millisecond.
    constexpr std::uint32_t kFragmentsBetweenQuestions = 4096;
    if (m_stop != nullptr && ++m_sinceAsked >= kFragmentsBetweenQuestions) {
        m_sinceAsked = 0;
        // Sets the flags directly, since Fail would report an error.
        if (!m_failed && (*m_stop)()) {
            m_failed = true;
            m_cutShort = true;
        }
    }
    if (m_failed) {
        return 0;
    }
    DWORD bytesWritten = 0;
    if (m_sink != nullptr) {
        if (m_sink->Write(fragment)) {
            bytesWritten = static_cast<DWORD>(fragment.size());
        } else {
            Fail();
        }
    } else if (!WriteFile(hFile, fragment.data(), static_cast<DWORD>(fragment.size()),
                          &bytesWritten, nullptr)) {
        Fail();
    }
    return bytesWritten;
}

void DocumentWriter::Fail() {
    if (!m_failed) {
        m_failed = true;
        // Reads the thread's last error, so no other system call may come between the failure and
        // this.
        m_errors.ReportLastError(FailedFile::Document);
    }
}

}  // namespace convert
