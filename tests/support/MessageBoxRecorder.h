#pragma once
// Records every message box shown while it lives and answers from a queue of scripted
// replies (IDOK, IDYES, ...); with the queue empty the default button answers.
#include <deque>
#include <vector>

#include "platform/msg/MessageBox.h"

namespace tessel::test {

class MessageBoxRecorder {
public:
    MessageBoxRecorder() {
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& r) -> int {
            boxes.push_back(r);
            if (!replies.empty()) {
                int a = replies.front();
                replies.pop_front();
                return a;
            }
            return (r.type & MB_TYPEMASK) == MB_YESNO ? IDYES : IDOK;
        });
    }
    ~MessageBoxRecorder() { SetMessageBoxHandler(std::move(m_previous)); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // Texts of the boxes shown, in order.
    std::vector<CString> texts() const {
        std::vector<CString> t;
        for (auto& b : boxes) t.push_back(b.text);
        return t;
    }

    std::vector<MessageBoxRequest> boxes;
    std::deque<int> replies;

private:
    MessageBoxHandler m_previous;
};

}  // namespace tessel::test
