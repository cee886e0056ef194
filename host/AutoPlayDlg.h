#pragma once
// The auto-play dialog (dialog 147): what skipping passes, whether screen effects are cut short,
// and whether a choice ends auto-play, each as a pair of radio buttons. Only the settings
// dialog's hidden button opens it.
#include "host/DialogTemplates.h"
#include "platform/ui/Dialog.h"

enum : int {
    IDC_SKIP_READ = 1010,
    IDC_SKIP_ALL = 1011,
    IDC_EFFECT_SKIP = 1014,
    IDC_EFFECT_KEEP = 1015,
    IDC_STOP_AT_CHOICE = 1016,
    IDC_GO_ON_AT_CHOICE = 1017,
};

class CAutoPlayDlg : public CDialog {
public:
    enum { IDD = 147 };
    explicit CAutoPlayDlg(CWnd* parent = nullptr);

    // 0 for the first button of each pair, 1 for the second.
    int m_nSkip = 0;
    int m_nEffect = 0;
    int m_nStop = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // A radio click moves the buttons into the members; "初期化" sets all three to 0.
    BOOL OnCommand(int id) override;
    void OnReset();
};

// The template of dialog 147.
DialogTemplate AutoPlayDialogTemplate();
