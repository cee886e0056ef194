/*
 * Gives each test a fresh store with its failure hook and exit function logged in events and its
 * message boxes recorded, so a test can check what a failed access did.
 */
#pragma once
// A store whose failed accesses throw StoreExit instead of ending the test process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "script/Variables.h"
#include "tests/support/MessageBoxRecorder.h"

struct StoreExit {
    int code;
};

class StoreTest : public ::testing::Test {
protected:
    StoreTest() {
        store->SetFailureHook([this] { events.push_back("hook"); });
        store->SetExitFunction([this](int code) {
            events.push_back("exit");
            // Leaves the failed access at once, as a real exit would.
            throw StoreExit{code};
        });
    }

    CString Substituted(const char* text) {
        CString s(text);
        store->Substitute(s);
        return s;
    }

    std::unique_ptr<CValiableList> store = std::make_unique<CValiableList>();
    tessel::test::MessageBoxRecorder boxes;
    std::vector<std::string> events;
};
