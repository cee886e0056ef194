/*
 * Assembles each text source into a script image and packs the images, in order and under their
 * entry names, into one archive.
 */
#include "script/AcdArchive.h"

#include <stdexcept>

#include "archive/ArcWriter.h"
#include "platform/core/Encoding.h"
#include "script/AcdText.h"

std::vector<BYTE> BuildScriptArchive(const std::vector<AcdSource>& sources) {
    std::vector<ArcWriteEntry> entries;
    entries.reserve(sources.size());
    for (const AcdSource& source : sources) {
        std::vector<BYTE> image;
        AcdTextError error;
        // The first failure ends the build: if the third source is bad, the two finished images
        // are dropped.
        if (!AssembleAcd(source.strText, image, error))
            throw AcdTextException(Cp932ToUtf8(source.strEntryName.str()) + ": line " + std::to_string(error.nLine) +
                                   ": " + error.strMessage);
        entries.push_back(ArcWriteEntry{source.strEntryName, std::move(image)});
    }
    return BuildArchive(entries);
}
