#include "archive/PackFile.h"

#include "archive/ArchiveMessages.h"
#include "platform/core/Archive.h"
#include "platform/msg/MessageBox.h"

std::optional<std::vector<BYTE>> LoadPackFile(const CString& strPath) {
    CFile file;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        AfxMessageBox(CString(kMsgFileNotFound) + strPath, MB_OK);
        return std::nullopt;
    }
    std::vector<BYTE> payload;
    bool badFormat = false;
    try {
        CArchive ar(&file, CArchive::load, 4096);
        CString kind;
        ar >> kind;
        if (kind != "K-ZUL GPK" && kind != "K-ZUL APK") {
            badFormat = true;
        } else {
            DWORD unused, size;
            ar >> unused >> size >> unused;
            // Grown as the bytes arrive, so a stated size beyond the file costs nothing.
            BYTE chunk[4096];
            while (payload.size() < size) {
                DWORD want = size - static_cast<DWORD>(payload.size());
                UINT n = ar.Read(chunk, want < sizeof chunk ? want : static_cast<UINT>(sizeof chunk));
                if (n == 0) break;
                payload.insert(payload.end(), chunk, chunk + n);
            }
        }
    } catch (const CArchiveException&) {
        // The file ends inside its header: it is not a pack file either.
        badFormat = true;
    }
    file.Abort();
    if (badFormat) {
        AfxMessageBox(kMsgBadFileFormat, MB_OK);
        return std::nullopt;
    }
    return payload;
}
