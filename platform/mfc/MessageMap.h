#pragma once
// Message maps: each class's static table of the messages it handles, looked up in the class's
// own table first and then in its base's.

#include "platform/kernel/WinTypes.h"
#include "platform/mfc/WinUser.h"

class CCmdTarget;

namespace mfc {

struct MessageMapEntry {
    UINT message = 0;  // 0 ends the table
    WORD code = 0;     // WM_COMMAND: the notification code
    int id = 0;        // WM_COMMAND: the control or command id
    LRESULT (*handler)(CCmdTarget* target, WPARAM wParam, LPARAM lParam) = nullptr;
};

struct MessageMap {
    const MessageMap* (*base)() = nullptr;
    const MessageMapEntry* entries = nullptr;
};

// The first entry for the message in the map or its bases, or nullptr.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, WPARAM wParam);

}  // namespace mfc

#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const ::mfc::MessageMap* GetThisMessageMap(); \
    const ::mfc::MessageMap* GetMessageMap() const override;

// The handlers run inside the class's own static function, so that they reach its protected
// members. Each entry's handler casts the target to the class.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                 \
    const ::mfc::MessageMap* theClass::GetMessageMap() const { \
        return GetThisMessageMap();                            \
    }                                                          \
    const ::mfc::MessageMap* theClass::GetThisMessageMap() {   \
        using ThisClass [[maybe_unused]] = theClass;           \
        using TheBaseClass = baseClass;                        \
        static const ::mfc::MessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                             \
    { 0, 0, 0, nullptr }                                                              \
    }                                                                                 \
    ;                                                                                 \
    static const ::mfc::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                                      \
    }

#define MFC_COMMAND_ENTRY(code, id, memberFxn)                                 \
    {WM_COMMAND, code, id, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT { \
         (static_cast<ThisClass*>(target)->*(memberFxn))();                    \
         return 0;                                                             \
     }},

#define ON_COMMAND(id, memberFxn) MFC_COMMAND_ENTRY(BN_CLICKED, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) MFC_COMMAND_ENTRY(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) MFC_COMMAND_ENTRY(EN_CHANGE, id, memberFxn)

#define ON_WM_SYSCOMMAND()                                                                  \
    {WM_SYSCOMMAND, 0, 0, [](CCmdTarget* target, WPARAM wParam, LPARAM lParam) -> LRESULT { \
         static_cast<ThisClass*>(target)->OnSysCommand(static_cast<UINT>(wParam), lParam);  \
         return 0;                                                                          \
     }},
#define ON_WM_PAINT()                                                    \
    {WM_PAINT, 0, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT { \
         static_cast<ThisClass*>(target)->OnPaint();                     \
         return 0;                                                       \
     }},
#define ON_WM_DROPFILES()                                                               \
    {WM_DROPFILES, 0, 0, [](CCmdTarget* target, WPARAM wParam, LPARAM) -> LRESULT {     \
         static_cast<ThisClass*>(target)->OnDropFiles(reinterpret_cast<HDROP>(wParam)); \
         return 0;                                                                      \
     }},
#define ON_WM_QUERYDRAGICON()                                                                  \
    {WM_QUERYDRAGICON, 0, 0, [](CCmdTarget* target, WPARAM, LPARAM) -> LRESULT {               \
         return reinterpret_cast<LRESULT>(static_cast<ThisClass*>(target)->OnQueryDragIcon()); \
     }},
