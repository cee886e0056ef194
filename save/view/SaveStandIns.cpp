// What the saves do not build yet: each records its name where it is traced.
#include "display/Surfaces.h"
#include "host/StepTrace.h"
#include "platform/core/CString.h"
#include "save/view/Save.h"
#include "text/SaveSlotCaptions.h"

SurfacePtr g_pSavePageSurface;

namespace {

// No slot file is read yet: every slot shows as having none.
class CNoSlotHeaders : public ISaveSlotHeaders {
public:
    std::optional<SaveSlotHeader> ReadSlotHeader(int) override { return std::nullopt; }
};

}  // namespace

void RegisterSave(CEngineRegistry&) {}
void InitSystemSave(CVornithView&) { TraceStep("SystemSave"); }

// An empty page: all white, the key colour, so nothing of it shows over the screen.
void DrawSaveLoadPage(CVornithView&, int nPage) {
    TraceStep(CString::Formatted("DrawSaveLoadPage %d", nPage).c_str());
    if (g_pSavePageSurface) return;
    if (CreateOffscreenSurface(&g_pSavePageSurface, 0, 0) == DD_OK) FillSurface(g_pSavePageSurface, RGB(255, 255, 255));
}

// No save is loaded yet.
const CString& SaveTitle(CVornithView&) {
    static const CString kNoTitle;
    return kNoTitle;
}

ISaveSlotHeaders& SaveSlotHeaderReader(CVornithView&) {
    static CNoSlotHeaders none;
    return none;
}
