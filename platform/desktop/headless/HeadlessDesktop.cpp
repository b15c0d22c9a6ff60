#include "platform/desktop/headless/HeadlessDesktop.h"

namespace desktop {

int HeadlessDesktop::ShowMessageBox(const MessageBoxRequest& request) {
    m_boxes.push_back(request);
    if (m_sink) {
        m_sink(request);
    }
    return IDOK;
}

HeadlessDesktop& Headless() {
    static HeadlessDesktop desktop;
    return desktop;
}

Desktop& Current() { return Headless(); }

}  // namespace desktop
