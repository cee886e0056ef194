#include "script/Opcodes.h"

#include <array>

namespace {

struct OpcodeEntry {
    Opcode nOpcode;
    const char* pszName;
};

constexpr OpcodeEntry kOpcodeNames[] = {
    {OP_LABEL, "label"},
    {OP_ADV_SELECT, "adv_select"},
    {OP_ANIM, "anim"},
    {OP_ANIM_PLAY, "anim_play"},
    {OP_DRAW_VRAM, "draw_vram"},
    {OP_FLAG_ON, "flag_on"},
    {OP_FLAG_OFF, "flag_off"},
    {OP_CALL, "call"},
    {OP_CALMESS, "calmess"},
    {OP_CHANGE, "change"},
    {OP_NOP10, "nop10"},
    {OP_NOP11, "nop11"},
    {OP_CLICK_SELECT, "click_select"},
    {OP_NOP13, "nop13"},
    {OP_HOLD_OFF, "hold_off"},
    {OP_HOLD_ON, "hold_on"},
    {OP_SE, "se"},
    {OP_SE_LEVEL, "se_level"},
    {OP_SE_LEVEL_FADE, "se_level_fade"},
    {OP_SE_STOP, "se_stop"},
    {OP_FOR, "for"},
    {OP_FUNC, "func"},
    {OP_AT_CLEAR, "at_clear"},
    {OP_BLACK_OUT, "black_out"},
    {OP_BLACK_IN, "black_in"},
    {OP_PICTURE_OUT, "picture_out"},
    {OP_PICTURE_IN, "picture_in"},
    {OP_SELECT, "select"},
    {OP_CLEAR, "clear"},
    {OP_SHOW, "show"},
    {OP_BG, "bg"},
    {OP_SABUN, "sabun"},
    {OP_FREEZE_OFF, "freeze_off"},
    {OP_FREEZE_ON, "freeze_on"},
    {OP_IF, "if"},
    {OP_CALLMES, "callmes"},
    {OP_JMP, "jmp"},
    {OP_CHARA, "chara"},
    {OP_CHARA_DEL, "chara_del"},
    {OP_SE_LOOP, "se_loop"},
    {OP_NOP44, "nop44"},
    {OP_MOVE, "move"},
    {OP_MOVE_TO, "move_to"},
    {OP_MOVE_CLEAR, "move_clear"},
    {OP_BGM_LEVEL_FADE, "bgm_level_fade"},
    {OP_BGM_LEVEL, "bgm_level"},
    {OP_BGM, "bgm"},
    {OP_BGM_STOP, "bgm_stop"},
    {OP_MOSAIC_OUT, "mosaic_out"},
    {OP_MOSAIC_IN, "mosaic_in"},
    {OP_GRAY_OUT, "gray_out"},
    {OP_GRAY_IN, "gray_in"},
    {OP_MOVIE, "movie"},
    {OP_BGM_FADEOUT, "bgm_fadeout"},
    {OP_BGM_FADEIN, "bgm_fadein"},
    {OP_BGM_FADEOUT_WAIT, "bgm_fadeout_wait"},
    {OP_BGM_FADEIN_WAIT, "bgm_fadein_wait"},
    {OP_NOVEL_SELECT, "novel_select"},
    {OP_NOP62, "nop62"},
    {OP_NOP63, "nop63"},
    {OP_RED_OUT, "red_out"},
    {OP_RED_IN, "red_in"},
    {OP_CMD_SELECT, "cmd_select"},
    {OP_SHAKE, "shake"},
    {OP_SKIP_ON, "skip_on"},
    {OP_SKIP_OFF, "skip_off"},
    {OP_SE_WAIT, "se_wait"},
    {OP_TEXT, "text"},
    {OP_FONT, "font"},
    {OP_FONT_SIZE, "font_size"},
    {OP_NOVEL_GRID, "novel_grid"},
    {OP_CLOCK, "clock"},
    {OP_SHADE_OUT, "shade_out"},
    {OP_SHADE_IN, "shade_in"},
    {OP_DISP_VRAM, "disp_vram"},
    {OP_VOICE, "voice"},
    {OP_WHILE, "while"},
    {OP_WAIT, "wait"},
    {OP_WND, "wnd"},
    {OP_WND_ERASE, "wnd_erase"},
    {OP_WHITE_OUT, "white_out"},
    {OP_WHITE_IN, "white_in"},
    {OP_BLOCK_OPEN, "block_open"},
    {OP_BLOCK_CLOSE, "block_close"},
    {OP_RETURN, "return"},
    {OP_FCALL, "fcall"},
    {OP_ELSE, "else"},
    {OP_LET, "let"},
    {OP_FRETURN, "freturn"},
    {OP_DIM, "dim"},
    {OP_MES, "mes"},
    {OP_DIM_CLEAR, "dim_clear"},
    {OP_SAVE, "save"},
    {OP_LOAD, "load"},
    {OP_SAVE_COPY, "save_copy"},
    {OP_CMP_LOAD, "cmp_load"},
    {OP_CMP_FREE, "cmp_free"},
    {OP_COLOR_OUT, "color_out"},
    {OP_COLOR_IN, "color_in"},
    {OP_QUIT, "quit"},
    {OP_CD_PLAY, "cd_play"},
    {OP_CD_STOP, "cd_stop"},
    {OP_MODE_ADV, "mode_adv"},
    {OP_MAP_START, "map_start"},
    {OP_MAP_WALK, "map_walk"},
    {OP_MAP_SCREEN_A, "map_screen_a"},
    {OP_MAP_SCREEN_OFF, "map_screen_off"},
    {OP_MAP_SCREEN_B, "map_screen_b"},
    {OP_MAP_SCREEN_B_END, "map_screen_b_end"},
    {OP_MAP_GUIDE, "map_guide"},
    {OP_MAP_ANIM, "map_anim"},
    {OP_MAP_POPUP, "map_popup"},
    {OP_BAR_ON, "bar_on"},
    {OP_BAR_OFF, "bar_off"},
    {OP_BAR_GET, "bar_get"},
    {OP_BAR_SET, "bar_set"},
    {OP_BAR_ADD, "bar_add"},
    {OP_MUG_CLEAR, "mug_clear"},
    {OP_MUG_SET, "mug_set"},
    {OP_NOP128, "nop128"},
    {OP_MAP_ARROW, "map_arrow"},
    {OP_JMP_POP, "jmp_pop"},
    {OP_SAVE_EXISTS, "save_exists"},
    {OP_SAVE_DELETE, "save_delete"},
    {OP_SYSFILE, "sysfile"},
    {OP_NOP242, "nop242"},
};

// Name by value, built once from the list above.
constexpr std::array<const char*, 256> MakeNameTable() {
    std::array<const char*, 256> table{};
    for (const OpcodeEntry& e : kOpcodeNames) table[e.nOpcode] = e.pszName;
    return table;
}
constexpr std::array<const char*, 256> kNameByOpcode = MakeNameTable();

}  // namespace

const char* OpcodeName(int nOpcode) {
    if (nOpcode < 0 || nOpcode > 255) return nullptr;
    return kNameByOpcode[static_cast<size_t>(nOpcode)];
}

std::optional<BYTE> OpcodeFromName(std::string_view name) {
    // A short list looked up by the assembler only; a linear scan is plenty.
    for (const OpcodeEntry& e : kOpcodeNames)
        if (name == e.pszName) return e.nOpcode;
    return std::nullopt;
}
