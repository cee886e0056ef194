#pragma once
// Texts of the town map's boxes and the names of its own pictures, in Shift-JIS.

// "マップ画像の読み込みに失敗しました"
inline constexpr const char kMsgMapImageFailed[] =
    "\x83}\x83" "b\x83v\x89\xe6\x91\x9c\x82\xcc\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xc9\x8e\xb8\x94s\x82\xb5"
    "\x82\xdc\x82\xb5\x82\xbd";
// "要求されたファイル名が存在しません\n\nFindRotNo"
inline constexpr const char kMsgRotNameMissing[] =
    "\x97v\x8b\x81\x82\xb3\x82\xea\x82\xbd\x83t\x83@\x83" "C\x83\x8b\x96\xbc\x82\xaa\x91\xb6\x8d\xdd\x82\xb5"
    "\x82\xdc\x82\xb9\x82\xf1\n\nFindRotNo";
// "mmpファイルのオープンに失敗しました\n\n", followed by the map name (shown by the map start).
inline constexpr const char kMsgMmpOpenFailed[] =
    "mmp\x83t\x83@\x83" "C\x83\x8b\x82\xcc\x83I\x81[\x83v\x83\x93\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5"
    "\x82\xbd\n\n";

// The box of op 111.
inline constexpr const char kMsgModeAdv[] = "Mode adv";

// "枠": the frame laid over the panorama on every draw.
inline constexpr const char kPanoramaFrameName[] = "\x98g";

// Turn-frame names: "右回転街パターン" and "左回転街パターン", followed by the walk frame + 1.
inline constexpr const char kRotRightPrefix[] = "\x89" "E\x89\xf1\x93]\x8aX\x83p\x83^\x81[\x83\x93";
inline constexpr const char kRotLeftPrefix[] = "\x8d\xb6\x89\xf1\x93]\x8aX\x83p\x83^\x81[\x83\x93";

// The junction frames of a turn, in the order they are looked up.
// Shapes (2, 1): "出現左ト字L字用パーツ", "出現左L字路1", "左L字路1アルファ", "回転右逆F字路1",
// "右逆F字路1アルファ".
inline constexpr const char* const kRotJunctionLeft[5] = {
    "\x8fo\x8c\xbb\x8d\xb6\x83g\x8e\x9aL\x8e\x9a\x97p\x83p\x81[\x83" "c",
    "\x8fo\x8c\xbb\x8d\xb6L\x8e\x9a\x98H1",
    "\x8d\xb6L\x8e\x9a\x98H1\x83" "A\x83\x8b\x83t\x83@",
    "\x89\xf1\x93]\x89" "E\x8btF\x8e\x9a\x98H1",
    "\x89" "E\x8btF\x8e\x9a\x98H1\x83" "A\x83\x8b\x83t\x83@",
};
// Shapes (1, 2): "出現右ト字L字用パーツ", "出現右逆F字路1", "右逆F字路1アルファ", "回転左L字路1",
// "左L字路1アルファ".
inline constexpr const char* const kRotJunctionRight[5] = {
    "\x8fo\x8c\xbb\x89" "E\x83g\x8e\x9aL\x8e\x9a\x97p\x83p\x81[\x83" "c",
    "\x8fo\x8c\xbb\x89" "E\x8btF\x8e\x9a\x98H1",
    "\x89" "E\x8btF\x8e\x9a\x98H1\x83" "A\x83\x8b\x83t\x83@",
    "\x89\xf1\x93]\x8d\xb6L\x8e\x9a\x98H1",
    "\x8d\xb6L\x8e\x9a\x98H1\x83" "A\x83\x8b\x83t\x83@",
};
