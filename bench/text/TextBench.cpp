// The typewriter's cost per character in the window and the novel layout at text speed 0 (no
// present per character), and a hover change over style-29 buttons (the whole scene darkened
// again), each against a plain present of the whole screen on the same engine in the same run.
#include <benchmark/benchmark.h>

#include "display/view/Display.h"
#include "display/view/MessageWindow.h"
#include "host/EngineGlobals.h"
#include "script/Opcodes.h"
#include "tests/host/HostFixture.h"
#include "tests/sound/SoundFixtures.h"
#include "text/Typewriter.h"
#include "text/view/Choices.h"
#include "text/view/Message.h"
#include "text/view/Text.h"

namespace {

using namespace tessel::test;

// The engine started headless on the virtual clock over the fixture game folder, with the system
// sounds, idling on its start script.
struct Engine {
    Engine() {
        WriteGameFolder(dir, EncodeEngineConfig(SampleConfig()));
        const Bytes beep = PcmWave(Bytes(440, 0));
        WriteArchive(dir, "sound/03", {{"s0800.wav", beep}, {"s0820.wav", beep}});
        platform = std::make_unique<PlatformForTest>(dir);
        app = StartEngineApp(dir, "bench_text");
        if (!app) std::abort();
        v = app->GetEngineView();
        RunFor(2);
    }
    ~Engine() {
        app->ExitInstance();
        app.reset();
        platform.reset();
    }
    TempDir dir;
    std::unique_ptr<PlatformForTest> platform;
    std::unique_ptr<CVornithApp> app;
    CVornithView* v = nullptr;
};

// Twenty lines of 24 characters.
TextPiece LongPiece() {
    TextPiece piece;
    for (int i = 0; i < 24 * 20; ++i) piece.strText += "\x8e\x9a";  // "字"
    return piece;
}

void TypeCharacters(benchmark::State& state, BOOL novel) {
    Engine e;
    CVornithView& v = *e.v;
    v.m_host.m_nWaitNormal = 0;
    v.m_host.m_nWaitNovel = 0;
    v.m_text.m_bNovelMode = novel;
    g_nGameState = GS_TYPING;
    int64_t chars = 0;
    for (auto _ : state) {
        if (v.m_text.m_nTextCharIndex * 2 >= v.m_text.m_strCurPiece.GetLength()) {
            StartTypingPiece(v.m_text, LongPiece());
            if (novel) ClearNovelText(v);
            else ClearWindowText(v);
        }
        benchmark::DoNotOptimize(PutMessageChar(v, 1));
        ++chars;
    }
    state.SetItemsProcessed(chars);
}

void BM_TypeWindowCharacter(benchmark::State& state) { TypeCharacters(state, FALSE); }
void BM_TypeNovelCharacter(benchmark::State& state) { TypeCharacters(state, TRUE); }

// The reference: what one present of the whole screen costs on the same display.
void BM_PlainPresent(benchmark::State& state) {
    Engine e;
    for (auto _ : state) {
        e.v->m_display.m_nDirtyMode = 0;
        PresentScreen(*e.v);
    }
}

void BM_ButtonChoiceHoverChange(benchmark::State& state) {
    Engine e;
    CVornithView& v = *e.v;
    CTextPart& t = v.m_text;
    for (const char* label : {"\x88\xea", "\x93\xf1", "\x8e\x4f", "\x8e\x6c"}) {  // 一 二 三 四
        ChoiceEntry entry;
        entry.strText = label;
        t.m_choices.aEntries.push_back(std::move(entry));
    }
    t.m_nChoiceStyle = OP_SELECT;
    t.m_nChoiceButtonW = v.m_display.m_pImgSgsen->Width();
    t.m_nChoiceButtonH = v.m_display.m_pImgSgsen->Height();
    t.m_bChoiceBoxActive = TRUE;
    g_nGameState = GS_CHOICE;
    DrawChoices(v);
    const RECT a = t.m_choiceRects[0].rc, b = t.m_choiceRects[1].rc;
    bool first = true;
    for (auto _ : state) {
        const RECT& r = first ? a : b;
        UpdateChoiceHover(v, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
        first = !first;
    }
    g_nGameState = GS_RUN;
}

BENCHMARK(BM_PlainPresent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeWindowCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypeNovelCharacter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ButtonChoiceHoverChange)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
