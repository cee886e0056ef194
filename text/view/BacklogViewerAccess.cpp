// The backlog file of the view: created at the start-up load, lent to the viewer, deleted at the
// engine's release.
#include "host/EngineConfig.h"
#include "host/VornithView.h"
#include "platform/core/Paths.h"
#include "text/BacklogFile.h"
#include "text/view/Backlog.h"

void CreateBacklogFile(CVornithView& v) { v.m_text.m_backlog.Create(g_strExeDir + kBacklogFileName); }

void DeleteBacklogFile(CVornithView& v) {
    // A file made before this run's load (or never) is removed by its name all the same.
    if (v.m_text.m_backlog.GetPath().IsEmpty())
        DeleteFileQuiet(g_strExeDir + kBacklogFileName);
    else
        v.m_text.m_backlog.Delete();
}

void InstallBacklogFailureHook(CVornithView& v) {
    v.m_script.m_vars.SetFailureHook([&v] { DeleteBacklogFile(v); });
}

BacklogForViewer LendBacklogToViewer(CVornithView& v) {
    const CBacklog::HandOver lent = v.m_text.m_backlog.CloseForViewer();
    return BacklogForViewer{lent.strPath.IsEmpty() ? g_strExeDir + kBacklogFileName : lent.strPath, lent.nCount};
}

void ReturnBacklogFromViewer(CVornithView& v) { v.m_text.m_backlog.Reopen(); }

void AppendBacklog(CVornithView& v, const std::vector<CString>& entries) { v.m_text.m_backlog.Append(entries); }
