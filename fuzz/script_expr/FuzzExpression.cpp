// One script expression through the variable store and the evaluator. A failed variable access
// ends the process in the engine; here the store's exit function throws and the input ends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/msg/MessageBox.h"
#include "script/Expression.h"
#include "script/PreparedExpression.h"
#include "script/Variables.h"

namespace {

struct FailedAccess {};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        SetMessageBoxHandler([](const MessageBoxRequest&) { return IDOK; });
        return true;
    }();
    (void)quiet;

    // Text stops at a NUL, as it does in a script line.
    const std::string text(reinterpret_cast<const char*>(data), size);

    // One store for the whole run (building 10,496 entries dominates a fresh one), brought back
    // to the same starting state for every input.
    static CValiableList& store = *[] {
        static CValiableList s;
        s.SetExitFunction([](int) { throw FailedAccess{}; });
        return &s;
    }();
    for (CValiable& v : store.m_aVal) v.m_pValues[0] = 0;
    for (auto& a : store.m_apArray) a.reset();
    store.m_nArrays = 0;
    store.m_lstArgFrames.clear();

    store.DeclareArray("#100", 8);
    store.DeclareArray("$7", 3);
    store.SetVal("#100[3]", 1);
    store.SetVal("$7[2]", 5);
    store.SetVal("@5", 1);
    store.SetVal("@1", 2);
    store.SetVal("A", 3);
    store.SetVal("$10", 300);

    // The prepared form must give what the full path gives, without and with a parameter frame
    // (a random draw excepted: its seed is the clock).
    auto outcome = [&](bool prepared) {
        std::shared_ptr<const CPreparedExpression> cache;
        try {
            return std::to_string(prepared ? store.EvaluatePrepared(CString(text.c_str()), cache) : store.Evaluate(text.c_str()));
        } catch (const FailedAccess&) {
            return std::string("failed");
        }
    };
    for (bool withFrame : {false, true}) {
        if (withFrame) {
            ArgFrame& frame = store.PushArgFrame();
            frame.m_astrName[0] = "cnt";
            frame.m_anValue[0] = 7;
            frame.m_astrName[1] = "n";
            frame.m_anValue[1] = -1;
        }
        const std::string full = outcome(false);
        if (text.empty() || text[0] != '?')
            if (outcome(true) != full) std::abort();
    }
    try {
        store.GetVal(text.c_str());
        store.SetVal(text.c_str(), 1);
    } catch (const FailedAccess&) {
    }
    CExpression direct(text.c_str());
    direct.Evaluate();
    return 0;
}
