/*
 * Turns the fixed-size settings image into checked values and publishes them as process-wide
 * globals. Reading fills a buffer, decodes it into a local structure, checks where the save folder
 * really leads, and only then assigns the globals. Encoding writes the same layout, so the offsets
 * and the folder order must stay the same in both directions. The program folder must be set
 * first, because the file's path and the derived folders are built on it.
 */
#include "host/EngineConfig.h"

#include <algorithm>
#include <cstring>

#include "host/HostMessages.h"
#include "platform/core/ByteOrder.h"
#include "platform/core/File.h"
#include "platform/core/Paths.h"
#include "platform/core/ResolvedPath.h"
#include "platform/msg/MessageBox.h"

CString g_strExeDir;
CString g_strScriptDir;
CString g_strDataDir;
CString g_strSoundDir;
CString g_strSaveDir;
int g_nScreenWidth = 640;
int g_nScreenHeight = 480;
BOOL g_bCdAudio = FALSE;
// 0 until a settings file is accepted; from then on 1 to 20.
int g_nSceneCount = 0;

namespace {

constexpr size_t kMagicField = 8;
constexpr size_t kWidthOffset = 8;
constexpr size_t kHeightOffset = 12;
// Four names of 20 bytes start here: 16 + 4 * 20 = 96, the offset of the CD flag.
constexpr size_t kFolderOffset = 16;
constexpr size_t kCdOffset = 96;
constexpr size_t kSceneCountOffset = 100;

// The cast keeps the bit pattern, so a stored FF FF FF FF reads as -1.
INT32 readInt32(const BYTE* p) { return static_cast<INT32>(ReadLE32(p)); }
void writeInt32(BYTE* p, INT32 v) { WriteLE32(p, static_cast<DWORD>(v)); }

// A NUL-terminated field of n bytes; nothing when the NUL is missing.
std::optional<CString> readName(const BYTE* p, size_t n) {
    // The search stops at the field's end, so a name without its NUL cannot run into the next
    // field.
    const void* nul = std::memchr(p, 0, n);
    if (!nul) return std::nullopt;
    return CString(reinterpret_cast<const char*>(p), static_cast<int>(static_cast<const BYTE*>(nul) - p));
}

}  // namespace

std::optional<EngineConfig> DecodeEngineConfig(const BYTE* data, size_t size, std::string* pWhy) {
    auto refuse = [pWhy](std::string why) -> std::optional<EngineConfig> {
        if (pWhy) *pWhy = std::move(why);
        return std::nullopt;
    };
    // Only a short image is refused; bytes beyond the 104 are ignored.
    if (!data || size < kEngineConfigSize)
        return refuse(std::to_string(size) + " bytes, shorter than the " + std::to_string(kEngineConfigSize) + " of the settings");
    auto magic = readName(data, kMagicField);
    if (!magic || *magic != "cfg") return refuse("it does not begin with \"cfg\"");

    EngineConfig cfg;
    cfg.nScreenWidth = readInt32(data + kWidthOffset);
    cfg.nScreenHeight = readInt32(data + kHeightOffset);
    // The order is that of the file: index 3, the save folder, is read at 16 + 3 * 20 = 76. kinds
    // must follow it too.
    CString* folders[] = {&cfg.strScriptDir, &cfg.strDataDir, &cfg.strSoundDir, &cfg.strSaveDir};
    const char* kinds[] = {"script", "data", "sound", "save"};
    for (size_t i = 0; i < 4; ++i) {
        auto name = readName(data + kFolderOffset + i * kEngineConfigNameField, kEngineConfigNameField);
        if (!name) return refuse(std::string("the ") + kinds[i] + " folder's name has no end within its 20 bytes");
        // Each folder lies inside the game folder: saves are written there.
        if (!StaysInsideFolder(*name)) return refuse(std::string("the ") + kinds[i] + " folder leaves the game folder");
        *folders[i] = *name;
    }
    cfg.bCdAudio = readInt32(data + kCdOffset);
    cfg.nSceneCount = readInt32(data + kSceneCountOffset);
    if (cfg.nSceneCount < 1 || cfg.nSceneCount > kMaxSceneCount)
        return refuse(std::to_string(cfg.nSceneCount) + " virtual VRAMs, not 1 to " + std::to_string(kMaxSceneCount));
    return cfg;
}

std::vector<BYTE> EncodeEngineConfig(const EngineConfig& cfg) {
    // The zero fill supplies the NUL after the magic and after each name, as only the characters
    // are copied in.
    std::vector<BYTE> out(kEngineConfigSize, 0);
    std::memcpy(out.data(), "cfg", 3);
    writeInt32(out.data() + kWidthOffset, cfg.nScreenWidth);
    writeInt32(out.data() + kHeightOffset, cfg.nScreenHeight);
    const CString* folders[] = {&cfg.strScriptDir, &cfg.strDataDir, &cfg.strSoundDir, &cfg.strSaveDir};
    for (size_t i = 0; i < 4; ++i) {
        // At most 19 bytes are taken: a 25-byte name loses its last 6, and the field's last byte
        // stays NUL.
        size_t n = std::min(static_cast<size_t>(folders[i]->GetLength()), kEngineConfigNameField - 1);
        std::memcpy(out.data() + kFolderOffset + i * kEngineConfigNameField, folders[i]->c_str(), n);
    }
    writeInt32(out.data() + kCdOffset, cfg.bCdAudio);
    writeInt32(out.data() + kSceneCountOffset, cfg.nSceneCount);
    return out;
}

BOOL ReadConfigFile() {
    BYTE image[kEngineConfigSize] = {};
    size_t got = 0;
    CFile file;
    if (file.Open(g_strExeDir + "aecfg", CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        try {
            // A read may return fewer bytes than asked for, so it goes on until the buffer is full
            // or the file ends.
            while (got < kEngineConfigSize) {
                UINT n = file.Read(image + got, static_cast<UINT>(kEngineConfigSize - got));
                if (n == 0) break;
                got += n;
            }
        } catch (const CException&) {
            // Dropping the partial data makes the decoder refuse it as too short. A failed open
            // also arrives there with 0 bytes, so these failures share one message.
            got = 0;
        }
        file.Abort();
    }
    auto cfg = DecodeEngineConfig(image, got);
    // The name stays inside as text; a link on its way may still lead the saves elsewhere.
    if (!cfg || !SaveFolderInsideGameFolder(g_strExeDir + cfg->strSaveDir + "\\")) {
        AfxMessageBox(kMsgConfigUnreadable, MB_OK);
        return FALSE;
    }
    // Nothing is assigned before this point, so a refused file cannot leave a mix of old and new
    // settings.
    g_nScreenWidth = cfg->nScreenWidth;
    g_nScreenHeight = cfg->nScreenHeight;
    // A stored name "scr" becomes the program folder followed by "scr\", ready for a file name to
    // be appended.
    g_strScriptDir = g_strExeDir + cfg->strScriptDir + "\\";
    g_strDataDir = g_strExeDir + cfg->strDataDir + "\\";
    g_strSoundDir = g_strExeDir + cfg->strSoundDir + "\\";
    g_strSaveDir = g_strExeDir + cfg->strSaveDir + "\\";
    g_bCdAudio = cfg->bCdAudio;
    g_nSceneCount = cfg->nSceneCount;
    return TRUE;
}

bool SaveFolderInsideGameFolder(const CString& strSaveDir) {
    return LeadsInsideFolder(ToNativePath(strSaveDir), ToNativePath(g_strExeDir));
}
