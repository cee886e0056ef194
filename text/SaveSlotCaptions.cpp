/*
 * Replaces slot tags in a text by captions built from the headers that the slot reader returns.
 */
#include "text/SaveSlotCaptions.h"

#include "text/TextMessages.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

CString GetSaveSlotCaption(ISaveSlotHeaders& slots, int nSlot) {
    const std::optional<SaveSlotHeader> header = slots.ReadSlotHeader(nSlot);
    if (!header) return kMsgSlotNoData;
    if (!header->bReadable) return kMsgSlotUnreadable;
    if (!header->bValidFormat) return kMsgSlotBadFormat;
    std::tm local{};
    const std::time_t t = header->tLastWrite;
    char stamp[64] = "";
    // If the local time conversion fails, the stamp stays empty and the caption starts at the
    // full-width space.
    if (localtime_r(&t, &local)) std::strftime(stamp, sizeof stamp, "%y/%m/%d  %H:%M", &local);
    return CString(stamp) + "\x81\x40" + header->strTitle + header->strDate;
}

CString ExpandSaveSlotTags(const CString& strText, ISaveSlotHeaders& slots) {
    if (strText.Find("\\d") < 0) return strText;
    CString out;
    int from = 0;
    for (int at = strText.Find("\\d"); at >= 0; at = strText.Find("\\d", from)) {
        const char d1 = strText[at + 2], d2 = strText[at + 3];
        int slot = -1, digits = 0;
        // Two digits count only from 10 to 31: "\d31" is slot 31, "\d32" is slot 3 and then "2",
        // "\d05" is slot 0 and then "5".
        if (IsDigit(d1) && d1 != '0' && IsDigit(d2) && (d1 - '0') * 10 + (d2 - '0') <= kMaxCaptionSlot) {
            slot = (d1 - '0') * 10 + (d2 - '0');
            digits = 2;
        } else if (IsDigit(d1)) {
            slot = d1 - '0';
            digits = 1;
        }
        // Without a digit the tag is copied as typed, and the search moves on past it.
        if (slot < 0) {
            out += strText.Mid(from, at + 2 - from);
            from = at + 2;
            continue;
        }
        out += strText.Mid(from, at - from);
        // The caption goes straight to the output, so a "\d" inside a title is not expanded.
        out += GetSaveSlotCaption(slots, slot);
        from = at + 2 + digits;
    }
    out += strText.Mid(from);
    return out;
}
