/*
 * Swaps in a message-box handler that passes on each text, and puts the former handler back on
 * destruction.
 */
#include "tools/support/ToolBoxes.h"

#include "platform/core/Encoding.h"

BoxesToText::BoxesToText(std::function<void(const std::string& text)> take) {
    m_previous = SetMessageBoxHandler([take = std::move(take)](const MessageBoxRequest& r) -> int {
        take(Cp932ToUtf8(r.text.str()));
        // Every box is answered as if OK had been pressed.
        return IDOK;
    });
}

BoxesToText::~BoxesToText() { SetMessageBoxHandler(std::move(m_previous)); }
