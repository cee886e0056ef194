#include "host/MenuResources.h"

#include "host/HostCommands.h"

namespace {

// The menu bar's pop-ups and their items (Shift-JIS).
MenuTemplate MenuBar() {
    return {
        MenuPopup("\xbc\xbd\xc3\xd1(&S)",  // ｼｽﾃﾑ(&S)
                  {MenuCommand("\x8d\xc4\x8bN\x93\xae(&R)", ID_RESTART),  // 再起動(&R)
                   MenuCommand("\x8fI\x97\xb9(&X)", ID_APP_EXIT)}),  // 終了(&X)
        MenuPopup("\x90\xdd\x92\xe8(&C)",  // 設定(&C)
                  {MenuCommand("\x90\xdd\x92\xe8(&C)", ID_SETTINGS), MenuSeparator(),
                   MenuCommand("\x93\xc7\x82\xdd\x96\xdf\x82\xb5(&B)", ID_BACKLOG),  // 読み戻し(&B)
                   // 直前の選択肢に戻る(&S)
                   MenuCommand("\x92\xbc\x91O\x82\xcc\x91I\x91\xf0\x8e\x88\x82\xc9\x96\xdf\x82\xe9(&S)", ID_BACK_TO_CHOICE),
                   // オートプレイ開始(&A), オートプレイ中止(&Q)
                   MenuCommand("\x83I\x81[\x83g\x83v\x83\x8c\x83" "C\x8aJ\x8en(&A)", ID_AUTOPLAY_START),
                   MenuCommand("\x83I\x81[\x83g\x83v\x83\x8c\x83" "C\x92\x86\x8e~(&Q)", ID_AUTOPLAY_STOP)}),
        MenuPopup("\x95\x5c\x8e\xa6(&V)",  // 表示(&V)
                  // 画面モード切替 ALT+Enter
                  {MenuCommand("\x89\xe6\x96\xca\x83\x82\x81[\x83h\x90\xd8\x91\xd6 ALT+Enter", ID_TOGGLE_SCREEN)}),
        MenuPopup("\xcd\xd9\xcc\xdf(&H)",  // ﾍﾙﾌﾟ(&H)
                  // Vornith のﾊﾞｰｼﾞｮﾝ情報(&A)...
                  {MenuCommand("Vornith \x82\xcc\xca\xde\xb0\xbc\xde\xae\xdd\x8f\xee\x95\xf1(&A)...", ID_APP_ABOUT)}),
    };
}

// The pop-up menu: the menu bar's pop-ups inside one pop-up without a text.
MenuTemplate PopupMenu() { return {MenuPopup("", MenuBar())}; }

}  // namespace

const MenuTemplate* FindMenuResource(UINT id) {
    static const MenuTemplate bar = MenuBar();
    static const MenuTemplate popup = PopupMenu();
    switch (id) {
        case IDR_MAINFRAME: return &bar;
        case IDR_POPUP: return &popup;
        default: return nullptr;
    }
}
