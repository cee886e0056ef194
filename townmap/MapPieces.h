#pragma once
// The pieces of one image set and the town map's other pictures. A piece's full name is its
// set's prefix followed by the slot's suffix.

constexpr int kMapImageSets = 2;
constexpr int kMapPiecesPerSet = 37;
// Slots 0 to 32 are drawn and decoded ahead of the walk; 33 to 36 are bound only.
constexpr int kMapDrawnPieces = 33;

inline constexpr const char* const kMapSetPrefixes[kMapImageSets] = {"mpd", "mpn"};

// First slot of each group; the depth (0 nearest) or walk frame is added to it.
enum MapPieceSlot : int {
    MPS_PANORAMA = 0,     // "c0bgd", 960 pixels wide
    MPS_GROUND = 1,       // "c1bg" to "c4bg", one per walk frame
    MPS_ROAD = 5,         // "c1rn" to "c4rn"
    MPS_LEFT_OPEN = 9,    // "l1x" to "l4x"
    MPS_RIGHT_OPEN = 13,  // "r1x" to "r4x"
    MPS_LEFT_WALL = 17,   // "l1t" to "l4t": left opening in front of a wall
    MPS_RIGHT_WALL = 21,  // "r1t" to "r4t"
    MPS_FRONT_WALL = 25,  // "c1fn" to "c4fn"
    MPS_NEAR_FRAME = 29,  // "c0un", "l0bn", "r0bn", "c0bn": closed, open left, right, both
    MPS_SPARE = 33,       // "c1fn" to "c4fn" again
};

inline constexpr const char* const kMapPieceSuffixes[kMapPiecesPerSet] = {
    "c0bgd",
    "c1bg", "c2bg", "c3bg", "c4bg",
    "c1rn", "c2rn", "c3rn", "c4rn",
    "l1x", "l2x", "l3x", "l4x",
    "r1x", "r2x", "r3x", "r4x",
    "l1t", "l2t", "l3t", "l4t",
    "r1t", "r2t", "r3t", "r4t",
    "c1fn", "c2fn", "c3fn", "c4fn",
    "c0un", "l0bn", "r0bn", "c0bn",
    "c1fn", "c2fn", "c3fn", "c4fn",
};

constexpr int kMapMaskCount = 5;
constexpr int kMapNearFrameMask = 4;
inline constexpr const char* const kMapMaskNames[kMapMaskCount] = {"mpdc1rna", "mpdc2rna", "mpdc3rna", "mpdc4rna",
                                                                  "mpdc0bna"};
// Guide arrows: "mpdc" + depth 1 to 4 + one of these.
inline constexpr const char* const kMapGuideArrowSuffixes[4] = {"gn", "ge", "gs", "gw"};

// The turn-frame archive in the data folder: "rot" + 0 + ".arc".
constexpr int kMapRotArchiveNumber = 0;
