/*
 * Builds the label text for a map cell; four digits is a minimum, so 12345 is written in full.
 */
#include "townmap/MapEventLabel.h"

CString BuildMapEventLabel(const CString& strMapName, int nKindHere, int x, int y, BOOL bExamine) {
    CString label;
    if (nKindHere == 3) label += "H";
    label += "EP";
    label += CString::Formatted("%.4d", x);
    label += CString::Formatted("%.4d", y);
    if (bExamine == 1) label += "E";
    return strMapName + "_" + label;
}
