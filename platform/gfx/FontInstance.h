#pragma once
// Internal: one face at one pixel size, rendered through FreeType (antialiased while font
// smoothing is on, platform/gfx/FontSmoothing.h), optionally emboldened, with a cache of the
// glyphs drawn so far keyed by their Shift-JIS code.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Types.h"

struct Glyph {
    int left = 0;     // from the pen position to the first column
    int top = 0;      // from the baseline up to the first row
    int width = 0;
    int height = 0;
    int advance = 0;  // whole pixels
    std::vector<BYTE> coverage;  // width x height, 0..255
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;  // ascent + descent: the cell
    int internalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

class FontInstance {
public:
    ~FontInstance();
    FontInstance(const FontInstance&) = delete;
    FontInstance& operator=(const FontInstance&) = delete;

    // lfHeight < 0 is an em of -lfHeight pixels, > 0 a cell of that height, 0 the default size.
    // Instances are shared between fonts of the same file, size and boldness. Null when the file
    // cannot be loaded.
    static std::shared_ptr<FontInstance> Get(const std::string& file, LONG lfHeight, bool bold);

    const FontMetrics& Metrics() const { return m_metrics; }
    int EmPixels() const { return m_nEm; }
    // The glyph of a character: code is one byte (< 0x100) or a lead byte and trail byte
    // (lead << 8 | trail). A code that does not decode, or that the face lacks, gives the
    // substitute glyph.
    const Glyph& GlyphFor(std::uint32_t code);

private:
    struct Impl;
    FontInstance() = default;
    Glyph Render(std::uint32_t unicode, bool* pFound);

    std::unique_ptr<Impl> m_impl;
    int m_nEm = 0;
    bool m_bBold = false;
    FontMetrics m_metrics;
    std::mutex m_mutex;
    std::unordered_map<std::uint32_t, Glyph> m_cache;
};

// Code points from UTF-8 (as the Shift-JIS conversion gives them).
std::vector<std::uint32_t> DecodeUtf8(const std::string& s);
