#pragma once
// The per-user settings store that stands in for the registry: named 32-bit values under a key
// path such as "Software\\Velkaro\\Tessel". Each key path is one small text file of
// "name=value" lines in the folder tessel/ under $XDG_CONFIG_HOME (default ~/.config); the key
// path becomes a file name of its own (letters, digits, "-", "_", escapes, never a folder) and
// key paths and value names compare without regard to ASCII case, as registry names do. A file
// is replaced whole through a temporary file; a symbolic link in its place is written through
// (the file it leads to is replaced and the link stays), and one that leads nowhere or loops is
// not. A value that is missing, or that a damaged file does not hold in readable form, reads as
// missing, never as 0. A file that is there but cannot be read (no permission, an I/O error, a
// link to nowhere, a folder, a FIFO, a device) is neither read nor written through nor replaced:
// its key is unreadable, and writes to it fail.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Exceptions.h"

// Named values in file order.
using SettingValues = std::vector<std::pair<CString, DWORD>>;

// The values of a key path (none when it has no file or names nothing usable). False when its file
// is there but cannot be read, with the file and the cause in *error when given.
bool ReadSettings(const char* keyPath, SettingValues& values, CFileException* error = nullptr);
// The value of a name among values (compared without regard to ASCII case).
std::optional<DWORD> FindSetting(const SettingValues& values, const char* name);
// The value, or nothing when the key or the value is missing or unreadable.
std::optional<DWORD> ReadSetting(const char* keyPath, const char* name);
// Sets one value, creating the key when needed. False when it cannot be stored (no settings
// folder, an unusable key path or name, a file there that cannot be read, a write error), with
// the file and the cause in *error when given; nothing is reported here.
bool WriteSetting(const char* keyPath, const char* name, DWORD value, CFileException* error = nullptr);
// Sets several values with one replacement of the file.
bool WriteSettings(const char* keyPath, const SettingValues& values, CFileException* error = nullptr);

// The values a settings file's text holds: "name=value" lines with a decimal value of at most
// 32 bits; other lines are skipped, and of names repeated (in any letter case) the last value counts.
SettingValues ParseSettingsText(std::string_view text);
// The text of a settings file holding values.
std::string FormatSettingsText(const SettingValues& values);

// The folder of the settings files (native path, ending in "/"); empty when there is no home.
std::string SettingsFolder();
// The file that holds a key path (native path); empty when the key path names nothing usable.
std::string SettingsFilePath(const char* keyPath);
// Deletes from the settings folder what writes of the key's file killed before their rename left:
// its temporary files (".NAME.tmp<digits>" beside the file NAME, plain files only). Nothing else
// is touched, in the folder or outside it.
void RemoveLeftoverSettingsTemporaries(const char* keyPath);
