#include "text/BacklogViewerFile.h"

#include "platform/core/Archive.h"

CString ReadBacklogForViewer(CFile& file, int count, int last) {
    CString text;
    if (count <= 0 || last <= 0) return text;
    CArchive ar(&file, CArchive::load, 4096);
    try {
        CString entry;
        for (int skip = count > last ? count - last : 0; skip > 0; --skip) ar >> entry;
        for (int n = count > last ? last : count; n > 0; --n) {
            ar >> entry;
            text += entry;
        }
    } catch (const CException&) {
        // The end of the file came before the count: what was read stands.
    }
    ar.Abort();
    return text;
}
