#pragma once
// The image-number dialog (dialog 148): one unsigned number in a right-aligned box, OK and
// cancel. Nothing in the game opens it.
#include "platform/ui/Dialog.h"

enum : int { IDC_IMAGE_NO = 1019 };

class CImageNoDlg : public CDialog {
public:
    enum { IDD = 148 };
    explicit CImageNoDlg(CWnd* parent = nullptr);

    UINT m_nImageNo = 0;

protected:
    // The number as decimal text ("%u"); OK refuses a text that is no number from 0 to
    // 4294967295 with the framework's message and keeps the dialog up.
    void DoDataExchange(CDataExchange* pDX) override;
    // Each change of the text that reads as a number becomes the member; an empty or other
    // text keeps the last number without a message, so that typing over the box is not
    // interrupted.
    BOOL OnControlNotify(int id, UINT code) override;
};

// The template of dialog 148.
DialogTemplate ImageNoDialogTemplate();
