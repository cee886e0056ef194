/*
 * Opens archives for the tools and decides which file names may become entries and which entries
 * may become files. Both directions share the plain-name test and a round trip between UTF-8 and
 * Shift-JIS, so a name that Add accepts also passes EntryFileName. One ArchiveEntryNames object
 * has to serve a whole archive, because it finds clashes by remembering the lowered names it has
 * accepted.
 */
#include "tools/support/archive/ToolArchive.h"

#include "platform/core/Encoding.h"
#include "tools/support/ToolFiles.h"
#include "tools/support/ToolNames.h"
#include "tools/support/ToolBoxes.h"
#include "tools/support/ToolText.h"

namespace fs = std::filesystem;

namespace {

// A name extraction can write as it is: one component, neither "." nor "..".
bool IsPlainFileName(const std::string& utf8) {
    return !utf8.empty() && utf8 != "." && utf8 != ".." && utf8.find_first_of("/\\") == std::string::npos;
}

}  // namespace

bool OpenToolArchive(CArcFile& arc, const fs::path& path, std::string* pError) {
    if (!RefuseEmptyPath(path, "read", pError)) return false;
    std::string reason;
    try {
        const BoxesToText boxes([&reason](const std::string& text) { reason = text; });
        if (arc.OpenNative(path.string())) return true;
        if (reason.empty()) {
            // The reader fails silently on a file it cannot open: ask the file layer why.
            CFileException cause(CFileException::none, CString());
            CFile file;
            reason = file.OpenNative(path.string(), CFile::modeRead, &cause) ? std::string("not an archive")
                                                                             : FileErrorReason(cause.m_lOsError);
        }
    } catch (const CFileException& e) {
        // Without a system error number, the exception's own Shift-JIS text is the reason.
        reason = e.m_lOsError ? FileErrorReason(e.m_lOsError) : Cp932ToUtf8(e.Describe().str());
    } catch (const CException& e) {
        reason = Cp932ToUtf8(e.Describe().str());
    }
    *pError = "cannot read " + path.string() + ": " + reason;
    return false;
}

bool ArchiveEntryNames::Add(const fs::path& file, const std::string& utf8Name, std::string& sjis, std::string* pError) {
    if (HasControlCharacter(utf8Name)) {
        *pError = file.string() + ": the entry name " + utf8Name + " holds a control character";
        return false;
    }
    if (!ToShiftJisName(utf8Name, sjis, pError, file.string())) return false;
    // Measured after conversion because the limit counts bytes: fifteen kanji take 30 and pass,
    // sixteen take 32 and are refused.
    if (sjis.size() > static_cast<size_t>(CArcFile::kNameSize)) {
        *pError = file.string() + ": the entry name " + utf8Name + " is longer than 30 bytes in Shift-JIS";
        return false;
    }
    if (!IsPlainFileName(utf8Name)) {
        *pError = file.string() + ": the entry name " + utf8Name + " could not be extracted as a file";
        return false;
    }
    // Comes last, so a refused name never blocks a later file. emplace keeps an existing key, so
    // earlier is the first file with that name.
    const auto [earlier, added] = m_lowered.emplace(MakeLowerDBCS(sjis), file);
    if (!added) {
        *pError = file.string() + ": its entry name differs only in case from that of " + earlier->second.string() +
                  " (the engine finds only one of them)";
        return false;
    }
    return true;
}

bool EntryFileName(const CString& entry, std::string& utf8) {
    utf8 = Cp932ToUtf8(entry.str());
    // The way back is compared too, since different Shift-JIS bytes can decode to the same
    // character.
    return IsPlainFileName(utf8) && Utf8ToCp932(utf8) == entry.str();
}
