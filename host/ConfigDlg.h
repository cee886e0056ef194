#pragma once
// The settings dialog (dialog 131): the three volumes, the two text speeds and the message
// window's transparency on trackbars; the auto-play values go through the auto-play dialog, whose
// button is hidden.
#include "host/DialogTemplates.h"
#include "platform/ui/Dialog.h"

enum : int {
    IDC_BGM_VOLUME = 1000,
    IDC_SE_VOLUME = 1001,
    IDC_VOICE_VOLUME = 1002,
    IDC_NORMAL_SPEED = 1008,
    IDC_NOVEL_SPEED = 1009,
    IDC_AUTOPLAY_SETTINGS = 1013,
    IDC_TRANS_RATE = 1018,
};

class CConfigDlg : public CDialog {
public:
    enum { IDD = 131 };
    explicit CConfigDlg(CWnd* parent = nullptr);

    // The trackbar positions (a speed's position is 3 minus the speed) and the auto-play values.
    int m_nBgmPos = 0;
    int m_nSePos = 0;
    int m_nVoicePos = 0;
    int m_nNormalSpeedPos = 0;
    int m_nNovelSpeedPos = 0;
    int m_nTransPos = 0;
    int m_nAutoSkip = 0;
    int m_nAutoEffect = 0;
    int m_nAutoStop = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(int id) override;
    // A trackbar let go of the mouse: every control into the members.
    BOOL OnControlNotify(int id, UINT code) override;

private:
    void OnReset();
    void OnAutoPlaySettings();
};

// The template of dialog 131.
DialogTemplate ConfigDialogTemplate();
