#pragma once
// The command byte of a script line: the one list of opcodes. It gives the Opcode enumeration and
// the command names of the script text form (the constant's name without "OP_", lower-cased:
// "label", "jmp", "block_open"). Values without an entry have no handler and stop the run loop
// when dispatched.
#include <optional>
#include <string_view>

#include "platform/core/Types.h"

#define TESSEL_OPCODE_LIST(X) \
    X(LABEL, 0) \
    X(ADV_SELECT, 1) \
    X(ANIM, 2) \
    X(ANIM_PLAY, 3) \
    X(DRAW_VRAM, 4) \
    X(FLAG_ON, 5) \
    X(FLAG_OFF, 6) \
    X(CALL, 7) \
    X(CALMESS, 8) \
    X(CHANGE, 9) \
    X(NOP10, 10) \
    X(NOP11, 11) \
    X(CLICK_SELECT, 12) \
    X(NOP13, 13) \
    X(HOLD_OFF, 16) \
    X(HOLD_ON, 17) \
    X(SE, 18) \
    X(SE_LEVEL, 19) \
    X(SE_LEVEL_FADE, 20) \
    X(SE_STOP, 21) \
    X(FOR, 22) \
    X(FUNC, 23) \
    X(AT_CLEAR, 24) \
    X(BLACK_OUT, 25) \
    X(BLACK_IN, 26) \
    X(PICTURE_OUT, 27) \
    X(PICTURE_IN, 28) \
    X(SELECT, 29) \
    X(CLEAR, 30) \
    X(SHOW, 31) \
    X(BG, 34) \
    X(SABUN, 35) \
    X(FREEZE_OFF, 36) \
    X(FREEZE_ON, 37) \
    X(IF, 38) \
    X(CALLMES, 39) \
    X(JMP, 40) \
    X(CHARA, 41) \
    X(CHARA_DEL, 42) \
    X(SE_LOOP, 43) \
    X(NOP44, 44) \
    X(MOVE, 45) \
    X(MOVE_TO, 46) \
    X(MOVE_CLEAR, 47) \
    X(BGM_LEVEL_FADE, 48) \
    X(BGM_LEVEL, 49) \
    X(BGM, 50) \
    X(BGM_STOP, 51) \
    X(MOSAIC_OUT, 52) \
    X(MOSAIC_IN, 53) \
    X(GRAY_OUT, 54) \
    X(GRAY_IN, 55) \
    X(MOVIE, 56) \
    X(BGM_FADEOUT, 57) \
    X(BGM_FADEIN, 58) \
    X(BGM_FADEOUT_WAIT, 59) \
    X(BGM_FADEIN_WAIT, 60) \
    X(NOVEL_SELECT, 61) \
    X(NOP62, 62) \
    X(NOP63, 63) \
    X(RED_OUT, 64) \
    X(RED_IN, 65) \
    X(CMD_SELECT, 66) \
    X(SHAKE, 67) \
    X(SKIP_ON, 68) \
    X(SKIP_OFF, 69) \
    X(SE_WAIT, 70) \
    X(TEXT, 71) \
    X(FONT, 72) \
    X(FONT_SIZE, 73) \
    X(NOVEL_GRID, 74) \
    X(CLOCK, 75) \
    X(SHADE_OUT, 78) \
    X(SHADE_IN, 79) \
    X(DISP_VRAM, 80) \
    X(VOICE, 81) \
    X(WHILE, 82) \
    X(WAIT, 83) \
    X(WND, 84) \
    X(WND_ERASE, 85) \
    X(WHITE_OUT, 86) \
    X(WHITE_IN, 87) \
    X(BLOCK_OPEN, 88) \
    X(BLOCK_CLOSE, 89) \
    X(RETURN, 90) \
    X(FCALL, 92) \
    X(ELSE, 93) \
    X(LET, 94) \
    X(FRETURN, 95) \
    X(DIM, 96) \
    X(MES, 97) \
    X(DIM_CLEAR, 98) \
    X(SAVE, 99) \
    X(LOAD, 100) \
    X(SAVE_COPY, 101) \
    X(CMP_LOAD, 102) \
    X(CMP_FREE, 103) \
    X(COLOR_OUT, 106) \
    X(COLOR_IN, 107) \
    X(QUIT, 108) \
    X(CD_PLAY, 109) \
    X(CD_STOP, 110) \
    X(MODE_ADV, 111) \
    X(MAP_START, 112) \
    X(MAP_WALK, 113) \
    X(MAP_SCREEN_A, 114) \
    X(MAP_SCREEN_OFF, 115) \
    X(MAP_SCREEN_B, 116) \
    X(MAP_SCREEN_B_END, 117) \
    X(MAP_GUIDE, 118) \
    X(MAP_ANIM, 119) \
    X(MAP_POPUP, 120) \
    X(BAR_ON, 121) \
    X(BAR_OFF, 122) \
    X(BAR_GET, 123) \
    X(BAR_SET, 124) \
    X(BAR_ADD, 125) \
    X(MUG_CLEAR, 126) \
    X(MUG_SET, 127) \
    X(NOP128, 128) \
    X(MAP_ARROW, 129) \
    X(JMP_POP, 130) \
    X(SAVE_EXISTS, 131) \
    X(SAVE_DELETE, 132) \
    X(SYSFILE, 133) \
    X(NOP242, 242)

enum Opcode : BYTE {
#define TESSEL_OPCODE_ENUM(name, value) OP_##name = value,
    TESSEL_OPCODE_LIST(TESSEL_OPCODE_ENUM)
#undef TESSEL_OPCODE_ENUM
};

// The command's name in the script text form; nullptr for a value without a constant.
const char* OpcodeName(int nOpcode);
// The opcode of a name given by OpcodeName; nothing when the name is unknown.
std::optional<BYTE> OpcodeFromName(std::string_view name);
