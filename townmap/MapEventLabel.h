#pragma once
// The label a map event jumps to: map name + "_" + ("H" on a cell of kind 3) + "EP" + x and y
// as "%.4d" + ("E" for an examination), as in town_EP00030012 and town_HEP00030012E.
#include "platform/core/CString.h"

CString BuildMapEventLabel(const CString& strMapName, int nKindHere, int x, int y, BOOL bExamine);
