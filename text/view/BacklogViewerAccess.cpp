// The backlog file's hand-over to the viewer and the writers' way into it.
#include "host/EngineConfig.h"
#include "host/VornithView.h"
#include "text/view/Backlog.h"

BacklogForViewer LendBacklogToViewer(CVornithView& v) {
    CTextPart& t = v.m_text;
    return BacklogForViewer{t.m_backlogHandOver.Lend(t.m_fileBacklog, g_strExeDir + "rbtmp"), t.m_nBacklogCount};
}

void ReturnBacklogFromViewer(CVornithView& v) {
    CTextPart& t = v.m_text;
    t.m_backlogHandOver.Reclaim(t.m_fileBacklog, t.m_nBacklogCount);
}

void AppendBacklog(CVornithView& v, const std::vector<CString>& entries) {
    CTextPart& t = v.m_text;
    t.m_backlogHandOver.Append(t.m_fileBacklog, t.m_nBacklogCount, entries);
}
