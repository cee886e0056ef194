#pragma once
// The title and date a slot file's header carries.
#include <ctime>

#include "platform/core/CString.h"

// The character name of $0 (0 to 3) followed by the day of $1 ("１日目" to "７日目" for 1 to 7);
// a value outside its range adds nothing for its part.
CString MakeSaveTitle(int nCharacter, int nDay);
// The weekday character for 1 (Sunday, "日") to 7 (Saturday, "土"); "Err" for any other value.
CString WeekdayName(int nDay);
// year "/" month "/" day " (" weekday ")  " hour ":" minute, the minute in two numerals and
// nothing else padded: 2003/8/10 (日)  9:05.
CString FormatSaveDate(const std::tm& local);
// The date of a moment in the local time zone (TZ).
CString SaveDateAt(std::time_t t);
