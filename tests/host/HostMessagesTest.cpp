// The message texts are Shift-JIS escapes in the source; each must say exactly this.
#include <gtest/gtest.h>

#include "host/HostMessages.h"
#include "text/FontFaces.h"
#include "platform/core/Encoding.h"

namespace {

// One text twice: the bytes the program holds and the same text in readable UTF-8.
struct MessageCase {
    const char* cp932;
    const char* utf8;
};

// Half-width and full-width letters are different characters here, so the caption's small kana and
// the wide letters of the font name must be kept as they are.
const MessageCase kMessages[] = {
    {kMsgDirectDrawInitFailed, "DirectDrawの初期化に失敗しました。\nDirectX8.1以上がインストールされているか確認してください。"},
    {kMsgDirectSoundInitFailed, "DirectSoundの初期化に失敗しました。\nDirectX8.1以上がインストールされているか確認してください。"},
    {kMsgDirectInputInitFailed, "DirectInputの初期化に失敗しました。\nDirectX8.1以上がインストールされているか確認してください。"},
    {kMsgConfigUnreadable, "環境設定ファイルが読み込めませんでした"},
    {kMsgTimerPeriodAcquireFailed, "マルチメディアタイマーリソースの確保に失敗しました。"},
    {kMsgTimerPeriodReleaseFailed, "マルチメディアタイマーリソースの開放に失敗しました。"},
    {kMsgKeyboardInitFailed, "DirectInputの初期化に失敗しました。"},
    {kMsgTimerIdNotConverted, "タイマーIDが変換できませんでした"},
    {kAboutCaption, "Vornithのﾊﾞｰｼﾞｮﾝ情報"},
    {kMessageFontFace, "ＭＳ ゴシック"},
};

TEST(HostMessages, SayExactlyTheirTextInShiftJis) {
    for (const auto& m : kMessages) {
        EXPECT_EQ(Cp932ToUtf8(m.cp932), m.utf8);
        // The way back is checked too, because code page 932 has some characters under two codes:
        // other bytes could decode to the same text.
        EXPECT_EQ(Utf8ToCp932(m.utf8), m.cp932);
    }
}

}  // namespace
