#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/mfc/Desktop.h"

namespace desktop {

// A desktop without windows. Message boxes are recorded, handed to a sink if one is set (the
// command line prints them) and answered with OK. Trace lines are recorded too, and still go
// to standard error when OSTREL_TRACE is set. File dialogs take the answers queued for
// them. Each modal loop runs the next queued script, the user's actions while that dialog is
// open; a dialog still open after its script (or without one) is cancelled.
class HeadlessDesktop : public Desktop {
public:
    using MessageBoxSink = std::function<void(const MessageBoxRequest&)>;
    using ModalScript = std::function<void(mfc::Window& dialog)>;

    int ShowMessageBox(const MessageBoxRequest& request) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    void RunModal(mfc::Window& dialog, HWND owner) override;
    void DebugOutput(const char* text) override;

    void SetMessageBoxSink(MessageBoxSink sink) { m_sink = std::move(sink); }
    const std::vector<MessageBoxRequest>& MessageBoxes() const { return m_boxes; }
    void ClearMessageBoxes() { m_boxes.clear(); }

    const std::vector<std::string>& TraceLines() const { return m_traceLines; }

    // Queues the answer of the next file dialog: a path, or nothing for Cancel.
    void QueueFileDialogAnswer(std::optional<std::string> answer);
    const std::vector<FileDialogRequest>& FileDialogs() const { return m_fileDialogs; }

    void QueueModalScript(ModalScript script);
    // The owners that modal loops ran with, outermost first.
    const std::vector<HWND>& ModalOwners() const { return m_modalOwners; }

    // Forgets everything queued and recorded.
    void Reset();

private:
    std::vector<MessageBoxRequest> m_boxes;
    MessageBoxSink m_sink;
    std::deque<std::optional<std::string>> m_fileAnswers;
    std::vector<FileDialogRequest> m_fileDialogs;
    std::deque<ModalScript> m_scripts;
    std::vector<HWND> m_modalOwners;
    std::vector<std::string> m_traceLines;
};

// The headless desktop that Current() returns in a binary linked with this implementation.
HeadlessDesktop& Headless();

}  // namespace desktop
