#pragma once
// A started engine whose per-user store lives in a folder of the test, with helpers for the
// settings file, the backlog file and the commands posted to the view.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/HostCommands.h"
#include "host/UserSettings.h"
#include "host/VornithView.h"
#include "platform/core/Archive.h"
#include "platform/core/Settings.h"
#include "tests/host/HostFixture.h"

namespace tessel::test {

class DialogEngine : public StartedEngine {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) m_oldConfig = old;
        setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
        StartedEngine::SetUp();
    }
    void TearDown() override {
        StartedEngine::TearDown();
        if (m_oldConfig)
            setenv("XDG_CONFIG_HOME", m_oldConfig->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
    }

    std::string StorePath() const { return SettingsFilePath(kSettingsKey); }
    void WriteStore(const std::string& text) const {
        std::filesystem::create_directories(std::filesystem::path(StorePath()).parent_path());
        FILE* f = std::fopen(StorePath().c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    std::string StoreText() const { return readFileText(StorePath()); }
    bool StoreExists() const { return std::filesystem::exists(StorePath()); }

    // The nine settings in the order they are stored.
    std::vector<int> Settings() const {
        const CHostPart& h = view->m_host;
        return {h.m_nWaitNovel, h.m_nWaitNormal, h.m_nVolSE, h.m_nVolBGM, h.m_nVolVoice,
                h.m_nTransRate, h.m_nAutoSkip, h.m_nAutoEffect, h.m_nAutoStop};
    }

    // Posts a menu command to the view and runs the loop until it has been handled.
    void Command(UINT id) {
        PostMessage(view->GetSafeHwnd(), WM_COMMAND, id);
        RunFor(1);
    }

    // The backlog file "rbtmp" made anew with entries and held open for appending, as the script
    // load leaves it.
    void MakeBacklog(const std::vector<CString>& entries) {
        CBacklog& backlog = view->m_text.m_backlog;
        ASSERT_TRUE(backlog.Create(g_strExeDir + "rbtmp"));
        backlog.Append(entries);
    }
    // Every entry the file holds.
    std::vector<CString> BacklogEntries() const {
        std::vector<CString> out;
        CFile f;
        if (!f.Open(g_strExeDir + "rbtmp", CFile::modeRead)) return out;
        CArchive ar(&f, CArchive::load);
        try {
            for (;;) {
                CString s;
                ar >> s;
                out.push_back(s);
            }
        } catch (const CException&) {
        }
        ar.Abort();
        return out;
    }

    TempDir config;

private:
    std::optional<std::string> m_oldConfig;
};

}  // namespace tessel::test
