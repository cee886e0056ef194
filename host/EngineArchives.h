#pragma once
// The process-wide archives of the data folder, opened by the view's constructor: images ("00"),
// click maps ("04") and animations ("05"). A missing archive stays closed and its entries are not
// found.
#include "archive/ArcFile.h"

extern CArcFile g_arcImage;
extern CArcFile g_arcClickMap;
extern CArcFile g_arcAnim;
