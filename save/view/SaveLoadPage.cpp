// The save and load page: slot captions and the completion rate, drawn again only when the slot
// files, "0.sav", "pnl", the page or the surface changed since the last drawing.
#include "display/Surfaces.h"
#include "host/EngineConfig.h"
#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/msg/MessageBox.h"
#include "save/CompletionRate.h"
#include "save/Packing.h"
#include "save/SaveFolder.h"
#include "save/SaveLoadPage.h"
#include "save/SaveMessages.h"
#include "save/SlotFile.h"
#include "save/SlotHeaderReader.h"
#include "save/SystemSaveFile.h"
#include "save/view/Save.h"

SurfacePtr g_pSavePageSurface;

namespace {

// A "pnl" of more lines than any game has pictures is not read.
constexpr size_t kMaxPictureListBytes = 64u << 20;

CString SystemSavePath() { return g_strSaveDir + kSystemSaveName; }
CString PictureListPath() { return g_strDataDir + kPictureListName; }

// Collects the identities of the files the page depends on, without reading their contents. With
// four slots to a page, page 1 covers slots 5 to 8 (1 * 4 + 1 + i).
SavePageKey CurrentKey(int nPage) {
    SavePageKey key;
    key.nPage = nPage;
    // Other pages show no captions, so their slot identities stay at the default and a changed
    // slot file does not redraw them.
    if (IsCaptionPage(nPage))
        for (int i = 0; i < kSlotsPerPage; ++i)
            key.slots[static_cast<size_t>(i)] = GetFileIdentity(SlotFilePath(g_strSaveDir, nPage * kSlotsPerPage + 1 + i));
    key.system = GetFileIdentity(SystemSavePath());
    key.pictures = GetFileIdentity(PictureListPath());
    return key;
}

// The completion rate, read again only when "0.sav" or "pnl" changed.
int CurrentRate(CVornithView& v, const SavePageKey& key) {
    SavePageCache& cache = v.m_save.m_pageCache;
    const CompletionKey rateKey{key.system, key.pictures};
    if (cache.rateKey == rateKey) return cache.nRate;
    const std::vector<CString> seen = ReadStoredSeenNames(v);
    PictureCount count;
    // With no names seen, "pnl" is not read and the count keeps its initial value.
    if (!seen.empty()) {
        const FileRead pnl = ReadWholeFile(PictureListPath(), kMaxPictureListBytes);
        if (pnl.status == FileReadStatus::read) count = CountSeenPictures(pnl.bytes.data(), pnl.bytes.size(), seen);
    }
    // Stored even when "pnl" could not be read: that rate stands until the identity of one of the
    // two files changes.
    cache.rateKey = rateKey;
    cache.nRate = CompletionRate(count);
    return cache.nRate;
}

// Compares ownership, not addresses, so a new surface placed at a freed one's address does not
// pass for it. The expired test is needed because an empty weak_ptr and a null pointer would
// compare as equal.
bool SameSurface(const std::weak_ptr<CDDSurface>& drawn, const SurfacePtr& now) {
    return !drawn.expired() && !drawn.owner_before(now) && !now.owner_before(drawn);
}

}  // namespace

int DrawSaveLoadPage(CVornithView& v, int nPage) {
    TraceStep(CString::Formatted("DrawSaveLoadPage %d", nPage).c_str());
    CSavePart& save = v.m_save;
    if (!g_pSavePageSurface && CreateOffscreenSurface(&g_pSavePageSurface, kPageWidth, kPageHeight) != DD_OK) return 0;
    // Taken before the files are read: one that changes meanwhile no longer matches this key at
    // the next call, and the page is drawn again.
    const SavePageKey key = CurrentKey(nPage);
    // A matching key is not enough: a recreated surface never received the text, and a lost one no
    // longer holds it.
    if (save.m_pageCache.page == key && SameSurface(save.m_pageCache.pDrawnOn, g_pSavePageSurface) &&
        g_pSavePageSurface->IsLost() == DD_OK)
        return save.m_pageCache.nRate;

    const int rate = CurrentRate(v, key);
    SavePageText text;
    text.strRate = FormatCompletionRate(rate);
    if (IsCaptionPage(nPage)) {
        text.nFirstSlot = nPage * kSlotsPerPage + 1;
        std::array<CString, kSlotsPerPage> captions;
        for (int i = 0; i < kSlotsPerPage; ++i)
            captions[static_cast<size_t>(i)] = SlotPageCaption(g_strSaveDir, text.nFirstSlot + i);
        text.captions = std::move(captions);
    }
    // Forgotten before drawing, so that a failed drawing leaves no key behind and the next call
    // tries again.
    save.m_pageCache.page.reset();
    if (g_pSavePageSurface && DrawSavePageText(g_pSavePageSurface, text)) {
        save.m_pageCache.page = key;
        save.m_pageCache.pDrawnOn = g_pSavePageSurface;
    }
    return rate;
}

// The folder is set at each call, so the reader follows the current g_strSaveDir.
ISaveSlotHeaders& SaveSlotHeaders(CVornithView& v) {
    v.m_save.m_slotHeaders.SetFolder(g_strSaveDir);
    return v.m_save.m_slotHeaders;
}
