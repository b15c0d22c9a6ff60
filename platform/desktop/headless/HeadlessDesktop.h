#pragma once

#include <functional>
#include <vector>

#include "platform/desktop/Desktop.h"

namespace desktop {

// A desktop without windows: every message box is recorded, handed to a sink if one is set
// (the command line prints them), and answered with OK.
class HeadlessDesktop : public Desktop {
public:
    using MessageBoxSink = std::function<void(const MessageBoxRequest&)>;

    int ShowMessageBox(const MessageBoxRequest& request) override;

    void SetMessageBoxSink(MessageBoxSink sink) { m_sink = std::move(sink); }
    const std::vector<MessageBoxRequest>& MessageBoxes() const { return m_boxes; }
    void ClearMessageBoxes() { m_boxes.clear(); }

private:
    std::vector<MessageBoxRequest> m_boxes;
    MessageBoxSink m_sink;
};

// The headless desktop that Current() returns in a binary linked with this implementation.
HeadlessDesktop& Headless();

}  // namespace desktop
