#pragma once

#include "platform/mfc/MessageMap.h"

// The base of every class that has a message map: windows and the application object.
class CCmdTarget {
public:
    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // Calls the handler that the message map names for the message. An out-of-memory
    // exception that leaves the handler is shown and the command abandoned, as the class
    // library's dispatch does. False when no entry handles the message.
    bool DispatchMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

protected:
    static const mfc::MessageMap* GetThisMessageMap();
    virtual const mfc::MessageMap* GetMessageMap() const;
};
