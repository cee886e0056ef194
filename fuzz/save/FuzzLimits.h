#pragma once
// The engine a fuzzed stream is checked against: a fresh store and two scripts.
#include "save/SaveStateStream.h"

// A fresh store with the engine's whole table of fixed variables.
inline const CValiableList& FreshStore() {
    static const CValiableList store;
    return store;
}

inline SaveStateLimits FuzzLimits(int nScenes, const CValiableList& store = FreshStore()) {
    SaveStateLimits limits;
    limits.nSceneCount = nScenes;
    limits.pStore = &store;
    limits.scripts = std::vector<LoadedScript>{{"autorun", 10}, {"sub", 20}};
    return limits;
}

// A parsed stream writes bytes that parse to the same stream again.
inline void CheckRoundTrip(const SaveState& state, const SaveStateLimits& limits) {
    const std::vector<BYTE> again = EncodeSaveState(state, *limits.pStore);
    const SaveStateParse reparsed = ParseSaveState(again.data(), again.size(), limits);
    if (!reparsed.state || EncodeSaveState(*reparsed.state, *limits.pStore) != again) __builtin_trap();
}
