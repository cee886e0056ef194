/*
 * Hands a message box to the installed handler, or prints it and picks an answer when there is
 * none. A requested program end is checked before the handler, so that no box holds up the ending.
 * The answer is then the cancelling button instead of the default one.
 */
#include "platform/msg/MessageBox.h"

#include "platform/core/ErrorOutput.h"
#include "platform/msg/EndRequest.h"

namespace {

MessageBoxHandler& handlerSlot() {
    static MessageBoxHandler handler;
    return handler;
}

int defaultAnswer(UINT type) {
    // The mask drops the icon bits: MB_YESNO | MB_ICONQUESTION is 0x24, which leaves 0x04 and so
    // IDYES.
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return IDOK;
        case MB_YESNO: return IDYES;
        default: return IDOK;
    }
}

}  // namespace

int EndingAnswer(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return IDCANCEL;
        case MB_YESNO: return IDNO;
        default: return IDOK;
    }
}

int AfxMessageBox(const char* text, UINT type) {
    MessageBoxRequest req{kAppTitle, text ? text : "", type};
    // Once the program is asked to end nobody is waited for; what the box says still goes out.
    const bool ending = TakeProgramEndRequest();
    if (!ending)
        if (auto& h = handlerSlot()) return h(req);
    PrintBox(req);
    return ending ? EndingAnswer(type) : defaultAnswer(type);
}

void PrintBox(const MessageBoxRequest& request) {
    PrintEngineLine("[" + request.caption.str() + "] " + request.text.str());
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler old = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return old;
}
