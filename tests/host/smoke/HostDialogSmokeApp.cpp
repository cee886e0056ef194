// A small program on the SDL backend for the host dialog smoke test: the first click opens the
// settings dialog (BGM at 3); once it has closed, the backlog viewer opens beside the view's
// corner on a backlog file of 600 entries written into the folder given as argument, and the
// program ends when the viewer closes. It tells the driving script where to drag and what to
// look for.
#include <cstdio>
#include <string>

#include "host/BacklogDlg.h"
#include "host/ConfigDlg.h"
#include "platform/core/Archive.h"
#include "platform/core/Encoding.h"
#include "platform/ui/DialogControlParts.h"
#include "platform/ui/DialogLayout.h"
#include "tests/host/smoke/ConfigDlgGeometry.h"
#include "tests/platform/ui/smoke/SmokeSupport.h"

namespace {

using tessel::smoke::RectText;
using tessel::smoke::Say;

constexpr UINT WM_OPEN_BACKLOG = WM_USER + 20;
constexpr int kEntries = 600;

// The viewer, telling where its text stands once its first tick has scrolled it.
class SmokeBacklogDlg : public CBacklogDlg {
public:
    using CBacklogDlg::CBacklogDlg;
    void OnTimer(UINT id) override {
        CBacklogDlg::OnTimer(id);
        const CDialogControl& c = *GetDlgItem(IDC_HISTORY);
        const RECT box = Layout().controls[IndexOf(IDC_HISTORY)];
        const EditParts parts = EditPartsOf(box, c.tmpl.style);
        const int visible = EditVisibleLines(parts, Layout().lineHeight);
        const int lines = static_cast<int>(c.lines.size());
        const ScrollBarParts bar = ScrollBarPartsOf(parts.bar, c.firstLine, lines, visible);
        Say("backlog-shown lines " + std::to_string(lines) + " first " + std::to_string(c.firstLine) + " visible " +
            std::to_string(visible));
        // The last line with text, and the scroll bar's thumb, in dialog client pixels.
        const int lastText = lines - 2 - c.firstLine;  // the very last line is empty
        const RECT lastLine{parts.text.left, parts.text.top + lastText * Layout().lineHeight, parts.text.right,
                            parts.text.top + (lastText + 1) * Layout().lineHeight};
        Say("backlog-last-line " + RectText(lastLine));
        Say("backlog-thumb " + RectText(bar.thumb));
        Say("backlog-track " + RectText(bar.track));
    }
};

class SmokeView : public CView {
public:
    std::string folder;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OPEN_BACKLOG) {
            OpenBacklog();
            return 0;
        }
        return CView::WindowProc(message, wParam, lParam);
    }
    void OnLButtonDown(UINT, POINT) override {
        if (m_bOpened) return;
        m_bOpened = true;
        Say("settings-open");
        CConfigDlg dlg(this);
        dlg.m_nBgmPos = 3;
        dlg.m_nSePos = 3;
        dlg.m_nVoicePos = 3;
        dlg.m_nNormalSpeedPos = 2;
        dlg.m_nNovelSpeedPos = 2;
        dlg.m_nTransPos = 2;
        const int result = dlg.DoModal();
        Say("settings-result " + std::to_string(result) + " bgm " + std::to_string(dlg.m_nBgmPos) + " se " +
            std::to_string(dlg.m_nSePos));
        PostMessage(GetSafeHwnd(), WM_OPEN_BACKLOG);
    }

private:
    void OpenBacklog() {
        const CString path = CString((folder + "/rbtmp").c_str());
        {
            CFile f;
            if (!f.Open(path, CFile::modeCreate | CFile::modeWrite)) return;
            CArchive ar(&f, CArchive::store);
            for (int i = 1; i <= kEntries / 2; ++i) {
                ar << CString(Utf8ToCp932("第" + std::to_string(i) + "行目の文章です。続きはこちら。").c_str());
                ar << CString("\r\n");
            }
            ar.Close();
        }
        SmokeBacklogDlg dlg(this);
        dlg.m_strPath = path;
        dlg.m_nCount = kEntries;
        POINT corner{0, 0};
        ClientToScreen(&corner);
        dlg.m_nX = corner.x + 1;
        dlg.m_nY = corner.y + 1;
        Say("backlog-open " + std::to_string(dlg.m_nX) + " " + std::to_string(dlg.m_nY));
        const int result = dlg.DoModal();
        Say("backlog-result " + std::to_string(result));
        PostMessage(GetParentFrame()->GetSafeHwnd(), WM_CLOSE);
    }

    bool m_bOpened = false;
};

class SmokeApp : public tessel::smoke::SmokeAppBase<SmokeView> {
public:
    BOOL InitInstance() override {
        if (!CreateFrame()) return FALSE;
        CreateView();
        m_view.folder = m_args.empty() ? std::string(".") : m_args[0];
        tessel::smoke::SayConfigDlgGeometry();
        StartTicksAndSayReady();
        return TRUE;
    }
};

}  // namespace

int main(int argc, char** argv) {
    SmokeApp app;
    return app.Main(argc, argv);
}
