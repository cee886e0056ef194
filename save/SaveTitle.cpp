/*
 * Builds the title and the date text of a save header from plain numbers and a clock time.
 * SaveDateAt converts the moment to local time and hands it to FormatSaveDate, which takes its
 * weekday from WeekdayName; MakeSaveTitle stands apart from that path. The table lookups test
 * their range before indexing, and nothing is kept between calls.
 */
#include "save/SaveTitle.h"

#include <array>

namespace {

// The story's four characters (game content).
constexpr std::array<const char*, 4> kCharacterNames = {
    "\x82\xa0\x82\xa8\x82\xa2",  // あおい
    "\x82\xea\x82\xf1",          // れん
    "\x82\xa9\x82\xa2",          // かい
    "\x82\xdd\x82\xa8",          // みお
};
// "１日目" to "７日目".
constexpr std::array<const char*, 7> kDayNames = {
    "\x82P\x93\xfa\x96\xda", "\x82Q\x93\xfa\x96\xda", "\x82R\x93\xfa\x96\xda", "\x82S\x93\xfa\x96\xda",
    "\x82T\x93\xfa\x96\xda", "\x82U\x93\xfa\x96\xda", "\x82V\x93\xfa\x96\xda",
};
// "日" "月" "火" "水" "木" "金" "土".
constexpr std::array<const char*, 7> kWeekdays = {
    "\x93\xfa", "\x8c\x8e", "\x89\xce", "\x90\x85", "\x96\xd8", "\x8b\xe0", "\x93y",
};

}  // namespace

CString MakeSaveTitle(int nCharacter, int nDay) {
    CString title;
    if (nCharacter >= 0 && nCharacter < static_cast<int>(kCharacterNames.size()))
        title += kCharacterNames[static_cast<size_t>(nCharacter)];
    if (nDay >= 1 && nDay <= static_cast<int>(kDayNames.size())) title += kDayNames[static_cast<size_t>(nDay - 1)];
    return title;
}

CString WeekdayName(int nDay) {
    if (nDay < 1 || nDay > static_cast<int>(kWeekdays.size())) return "Err";
    return kWeekdays[static_cast<size_t>(nDay - 1)];
}

CString FormatSaveDate(const std::tm& local) {
    // tm_year counts from 1900 and tm_mon and tm_wday from 0, so 103, 7 and 0 become 2003, 8 and
    // weekday 1.
    return CString::Formatted("%d/%d/%d (", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           WeekdayName(local.tm_wday + 1) + CString::Formatted(")  %d:%.2d", local.tm_hour, local.tm_min);
}

CString SaveDateAt(std::time_t t) {
    std::tm local{};
    // A time whose year does not fit tm_year makes localtime_r return null; the date is then
    // empty.
    if (!localtime_r(&t, &local)) return CString();
    return FormatSaveDate(local);
}
