#pragma once
// The settings file "aecfg": 104 bytes next to the program, little-endian.
//   0  8  magic "cfg", NUL-terminated
//   8  4  screen width            12  4  screen height
//  16 20  script folder name      36 20  data folder name
//  56 20  sound folder name       76 20  save folder name   (each NUL-terminated)
//  96  4  CD-audio flag          100  4  number of virtual VRAMs (1 to 20)
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CString.h"

constexpr size_t kEngineConfigSize = 104;
constexpr size_t kEngineConfigNameField = 20;
constexpr int kMaxSceneCount = 20;

struct EngineConfig {
    int nScreenWidth = 640;
    int nScreenHeight = 480;
    CString strScriptDir;
    CString strDataDir;
    CString strSoundDir;
    CString strSaveDir;
    BOOL bCdAudio = FALSE;
    int nSceneCount = 1;
};

// The settings in a file image, or nothing when the image is not a usable settings file: shorter
// than 104 bytes, a wrong magic, a folder name without its NUL or one that leaves the game folder
// (absolute, a drive, a ".." component), or a VRAM count outside 1 to 20; then *pWhy, when given,
// says which (for the settings tool).
std::optional<EngineConfig> DecodeEngineConfig(const BYTE* data, size_t size, std::string* pWhy = nullptr);
// The 104-byte image of the settings (the writer of the game-folder tool and of test fixtures).
// Folder names longer than 19 bytes are cut to fit.
std::vector<BYTE> EncodeEngineConfig(const EngineConfig& cfg);

// The program folder (ending in a separator) and the folders derived from "aecfg": the program
// folder + the stored name + "\".
extern CString g_strExeDir;
extern CString g_strScriptDir;
extern CString g_strDataDir;
extern CString g_strSoundDir;
extern CString g_strSaveDir;
extern int g_nScreenWidth;
extern int g_nScreenHeight;
extern BOOL g_bCdAudio;
extern int g_nSceneCount;

// Reads g_strExeDir + "aecfg" into the globals above. On failure shows
// "環境設定ファイルが読み込めませんでした", leaves the globals untouched and returns FALSE, and
// start-up ends; so does a save folder that leads outside the game folder.
BOOL ReadConfigFile();
// Whether the save folder (an engine path), every link on its path followed, lies inside the game
// folder g_strExeDir, itself reached through whatever links lead to it. Every file the engine
// writes, makes or deletes for the game lies there.
bool SaveFolderInsideGameFolder(const CString& strSaveDir);
