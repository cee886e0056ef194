#pragma once
// Records every dialog shown while it lives (caption and control texts as the dialog shows them)
// and answers it: onShow may work the controls first, then the front of answers runs (one per
// dialog, after the dialog's own timers), then the buttons of replies are pressed (front first)
// until the dialog ends; with none left, its default button.
#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/Dialog.h"
#include "platform/ui/DialogUser.h"

namespace tessel::test {

class DialogRecorder {
public:
    DialogRecorder() {
        m_previous = SetDialogHandler([this](CDialog& dlg) {
            dialogs.push_back(RecordDialog(dlg));
            if (onShow) onShow(dlg);
            AnswerDialogAsUser(dlg, answers, replies);
        });
    }
    ~DialogRecorder() { SetDialogHandler(std::move(m_previous)); }
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    std::vector<DialogRecord> dialogs;
    std::deque<DialogAnswer> answers;
    std::deque<int> replies;
    std::function<void(CDialog&)> onShow;

private:
    DialogHandler m_previous;
};

}  // namespace tessel::test
