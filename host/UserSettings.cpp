#include "host/UserSettings.h"

#include <algorithm>
#include <iterator>

#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/core/Settings.h"
#include "save/view/FailedFile.h"
#include "sound/view/Sound.h"

namespace {

struct SettingField {
    const char* name;
    int HostStartValues::*member;
    int min, max;
    int byDefault;
};

// In the order they are read and written.
constexpr SettingField kFields[] = {
    {"wait_novel", &HostStartValues::m_nWaitNovel, 0, 3, 1},
    {"wait_normal", &HostStartValues::m_nWaitNormal, 0, 3, 1},
    {"vol_se", &HostStartValues::m_nVolSE, 0, 5, 3},
    {"vol_bgm", &HostStartValues::m_nVolBGM, 0, 5, 3},
    {"vol_voice", &HostStartValues::m_nVolVoice, 0, 5, 3},
    {"trans_rate", &HostStartValues::m_nTransRate, 0, 4, 2},
    {"auto_skip", &HostStartValues::m_nAutoSkip, 0, 1, 0},
    {"auto_effect", &HostStartValues::m_nAutoEffect, 0, 1, 0},
    {"auto_stop", &HostStartValues::m_nAutoStop, 0, 1, 0},
};

}  // namespace

void SetDefaultSettings(CVornithView& v) {
    for (const SettingField& f : kFields) v.m_host.*f.member = f.byDefault;
}

void LoadSettings(CVornithView& v) {
    TraceStep("LoadSettings");
    RemoveLeftoverSettingsTemporaries(kSettingsKey);
    SettingValues stored;
    CFileException error(CFileException::none, CString());
    // A file there that cannot be read is told; the defaults hold for the run, and the file is kept.
    if (!ReadSettings(kSettingsKey, stored, &error)) ReportFailedRead(error);
    if (!FindSetting(stored, kFields[0].name)) {
        SetDefaultSettings(v);
    } else {
        for (const SettingField& f : kFields) {
            // A value edited by hand may lie outside its range: it is brought back into it.
            if (const auto value = FindSetting(stored, f.name))
                v.m_host.*f.member = std::clamp(static_cast<int>(*value), f.min, f.max);
        }
    }
    UpdateVolumes(v);
}

void SaveSettings(CVornithView& v) {
    SettingValues values;
    for (const SettingField& f : kFields) values.emplace_back(f.name, static_cast<DWORD>(v.m_host.*f.member));
    // The settings chosen stay in force for the run even when they cannot be kept for the next.
    CFileException error(CFileException::none, CString());
    SettingValues stored;
    // A file that cannot be read holds what this run does not know: the box says why it is kept.
    if (!ReadSettings(kSettingsKey, stored, &error))
        ReportUnreadFileKept(error);
    else if (!WriteSettings(kSettingsKey, values, &error))
        ReportFailedWrite(error);
}
