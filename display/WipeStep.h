#pragma once
// One step of a stepped screen transition by type (blinds, dots, slide, push, centre opening,
// tiles, lines and the shake), the shake offsets and the run's random tile order.
#include <vector>

#include "display/Wipes.h"
#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"

// The order of the 16 x 16 tiles (40 x 30 pixels each) in which the tile transition places them.
inline constexpr int kTileCount = 256;
extern int g_pTileOrder[kTileCount];

// A draw without replacement of the tiles, from the C library generator seeded with the time.
// The view calls it once per run.
void BuildTileOrder();
// The same draw from a given seed, so that a test knows the order.
void BuildTileOrderSeeded(unsigned nSeed);

// The vertical offset of shake step 0..12 (+15, -15, +10, ... -1, 0); 0 for any other step.
int ShakeOffset(int nStep);

// Rows of black above and below the picture the shake reads.
inline constexpr int kShakeMargin = 15;
// The picture the shake reads: a copy of the given one with 15 black rows above and below it
// (null when it cannot be made).
SurfacePtr ShakePicture(const SurfacePtr& pPicture);

// The blits of one step on a W x H target: source 1 is the new picture, 2 the old one; the
// shake reads its old picture 15 rows down plus the step's offset. *pFillBlack (when given) tells
// whether the target is first filled black.
std::vector<WipeBlit> WipeStepBlits(int nWidth, int nHeight, int nType, int nStep, BOOL bReverse,
                                    bool* pFillBlack = nullptr);

// Draws step nStep of transition type nType from the old to the new picture onto the target;
// bReverse is set for the clear command.
void DrawWipeStep(const SurfacePtr& pTarget, const SurfacePtr& pOld, const SurfacePtr& pNew, int nType, int nStep,
                  BOOL bReverse);
