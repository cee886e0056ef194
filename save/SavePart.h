#pragma once
// The saves' share of the engine view.
struct CSavePart {};
