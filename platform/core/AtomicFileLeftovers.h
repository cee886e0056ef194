#pragma once
// What a write through CAtomicFile (AtomicFile.h) that was cut short (the program killed before
// its rename) leaves: its temporary file ".NAME.tmp<digits>" beside the target NAME.
#include <functional>
#include <string>
#include <string_view>

// Removes from the folder (a native path) the temporary files of the targets whose names isTarget
// takes. Only plain files go: a link of such a name stays, as does anything below the folder.
void RemoveLeftoverTemporaries(const std::string& folder, const std::function<bool(std::string_view target)>& isTarget);
