/*
 * Plays the user's part from two first-in, first-out queues, one of file answers and one of modal
 * scripts. Each request is recorded before it is answered, so a caller queues first, runs the code
 * and then reads the records. A queue that has run dry means Cancel.
 */
#include "platform/desktop/headless/HeadlessDesktop.h"

#include "platform/mfc/CWnd.h"
#include "platform/mfc/Window.h"

namespace desktop {

int HeadlessDesktop::ShowMessageBox(const MessageBoxRequest& request) {
    m_boxes.push_back(request);
    if (m_sink) {
        m_sink(request);
    }
    return IDOK;
}

std::optional<std::string> HeadlessDesktop::ChooseFile(const FileDialogRequest& request) {
    m_fileDialogs.push_back(request);
    if (m_fileAnswers.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> answer = std::move(m_fileAnswers.front());
    m_fileAnswers.pop_front();
    return answer;
}

void HeadlessDesktop::RunModal(mfc::Window& dialog, HWND owner) {
    m_modalOwners.push_back(owner);
    if (!m_scripts.empty()) {
        // Taken off the queue before it runs, so that a dialog opened by this script gets the next
        // one.
        ModalScript script = std::move(m_scripts.front());
        m_scripts.pop_front();
        script(dialog);
    }
    if (!dialog.endRequested && dialog.Attached() != nullptr) {
        dialog.Attached()->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
}

void HeadlessDesktop::DebugOutput(const char* text) {
    m_traceLines.emplace_back(text);
    Desktop::DebugOutput(text);
}

void HeadlessDesktop::QueueFileDialogAnswer(std::optional<std::string> answer) {
    m_fileAnswers.push_back(std::move(answer));
}

void HeadlessDesktop::QueueModalScript(ModalScript script) {
    m_scripts.push_back(std::move(script));
}

// The message box sink is not part of this and stays set.
void HeadlessDesktop::Reset() {
    m_boxes.clear();
    m_fileAnswers.clear();
    m_fileDialogs.clear();
    m_scripts.clear();
    m_modalOwners.clear();
    m_traceLines.clear();
}

HeadlessDesktop& Headless() {
    // Built on the first call, so its users need no initialisation order.
    static HeadlessDesktop desktop;
    return desktop;
}

Desktop& Current() {
    return Headless();
}

}  // namespace desktop
