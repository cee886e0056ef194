#include "platform/gfx/FontInstance.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <tuple>

#include "platform/core/Encoding.h"
#include "platform/gfx/FontSmoothing.h"

namespace {

// The substitute for a character that does not decode or that the face lacks: the geta mark.
constexpr std::uint32_t kSubstitute = 0x3013;
// Set in a cache key for a glyph drawn without smoothing (codes use 16 bits).
constexpr std::uint32_t kHardEdgedKey = 0x80000000u;
constexpr int kDefaultEm = 12;
constexpr int kMaxEm = 1024;
// Instances kept open after their last font is deleted, the most recently asked for first.
constexpr size_t kKeptInstances = 16;

// One FreeType library for the process; faces keep it alive until the last is closed.
struct Library {
    FT_Library lib = nullptr;
    Library() { FT_Init_FreeType(&lib); }
    ~Library() { if (lib) FT_Done_FreeType(lib); }
};

std::shared_ptr<Library> TheLibrary() {
    static std::shared_ptr<Library> lib = std::make_shared<Library>();
    return lib;
}

int RoundDiv(long long a, long long b) { return static_cast<int>((a * 2 + b) / (2 * b)); }

}  // namespace

std::vector<std::uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        std::uint32_t cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

struct FontInstance::Impl {
    std::shared_ptr<Library> library;
    FT_Face face = nullptr;
    ~Impl() { if (face) FT_Done_Face(face); }
};

FontInstance::~FontInstance() = default;

std::shared_ptr<FontInstance> FontInstance::Get(const std::string& file, LONG lfHeight, bool bold) {
    static std::mutex mutex;
    static std::map<std::tuple<std::string, LONG, bool>, std::weak_ptr<FontInstance>> instances;
    // The choice box and the save page make and delete their fonts on every draw: without these
    // each draw would open the face again and render its glyphs afresh.
    static std::deque<std::shared_ptr<FontInstance>> kept;
    auto keep = [](const std::shared_ptr<FontInstance>& fi) {
        if (auto it = std::find(kept.begin(), kept.end(), fi); it != kept.end()) kept.erase(it);
        kept.push_front(fi);
        if (kept.size() > kKeptInstances) kept.pop_back();
        return fi;
    };
    std::lock_guard lock(mutex);
    auto key = std::make_tuple(file, lfHeight, bold);
    if (auto it = instances.find(key); it != instances.end())
        if (auto live = it->second.lock()) return keep(live);

    std::shared_ptr<FontInstance> fi(new FontInstance());
    fi->m_impl = std::make_unique<Impl>();
    fi->m_impl->library = TheLibrary();
    if (!fi->m_impl->library->lib || file.empty() ||
        FT_New_Face(fi->m_impl->library->lib, file.c_str(), 0, &fi->m_impl->face) != 0)
        return nullptr;
    FT_Face face = fi->m_impl->face;
    if (!FT_IS_SCALABLE(face)) return nullptr;

    // The cell is the face's Windows ascent plus descent where it gives them.
    long long upem = face->units_per_EM ? face->units_per_EM : 1000;
    long long asc = face->ascender, desc = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->usWinAscent) {
        asc = os2->usWinAscent;
        desc = os2->usWinDescent;
    }
    if (asc + desc <= 0) { asc = upem * 7 / 8; desc = upem / 8; }
    int em = lfHeight < 0 ? static_cast<int>(std::min<long long>(-static_cast<long long>(lfHeight), kMaxEm))
             : lfHeight > 0 ? std::max(1, RoundDiv(std::min<LONG>(lfHeight, kMaxEm) * upem, asc + desc))
                            : kDefaultEm;
    em = std::clamp(em, 1, kMaxEm);
    fi->m_nEm = em;
    fi->m_bBold = bold;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) return nullptr;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);

    FontMetrics& m = fi->m_metrics;
    m.ascent = RoundDiv(asc * em, upem);
    m.descent = RoundDiv(desc * em, upem);
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - em);
    m.maxCharWidth = std::max(1, RoundDiv(static_cast<long long>(face->max_advance_width) * em, upem));
    m.aveCharWidth = std::max(1, fi->GlyphFor('x').advance);
    instances[key] = fi;
    return keep(fi);
}

Glyph FontInstance::Render(std::uint32_t unicode, bool* pFound) {
    Glyph g;
    FT_Face face = m_impl->face;
    FT_UInt index = FT_Get_Char_Index(face, unicode);
    *pFound = index != 0;
    if (!index) return g;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    // Whole-pixel advances from the unhinted width, so a full-width character at n pixels
    // advances exactly n.
    g.advance = static_cast<int>((slot->linearHoriAdvance + 0x8000) >> 16);
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && m_bBold) {
        const FT_Pos strength = std::max<FT_Pos>(64, m_nEm * 64 / 24);
        FT_Outline_EmboldenXY(&slot->outline, strength, strength);
        FT_Outline_Translate(&slot->outline, 0, -strength / 2);
    }
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.coverage.resize(static_cast<size_t>(g.width) * g.height);
    for (int r = 0; r < g.height; ++r) {
        const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
        std::copy(src, src + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(r) * g.width);
    }
    return g;
}

const Glyph& FontInstance::GlyphFor(std::uint32_t code) {
    std::lock_guard lock(m_mutex);
    // Glyphs drawn with and without smoothing are kept apart: the setting may change at any time.
    const bool smooth = GetFontSmoothing() != FALSE;
    const std::uint32_t key = smooth ? code : code | kHardEdgedKey;
    if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;

    std::string bytes;
    if (code > 0xFF) bytes.push_back(static_cast<char>(code >> 8));
    bytes.push_back(static_cast<char>(code & 0xFF));
    std::vector<std::uint32_t> cps = DecodeUtf8(Cp932ToUtf8(bytes));
    bool found = false;
    Glyph g;
    if (cps.size() == 1 && cps[0] != 0xFFFD) g = Render(cps[0], &found);
    if (!found) g = Render(kSubstitute, &found);
    if (!smooth)
        for (BYTE& c : g.coverage) c = c >= 128 ? 255 : 0;
    return m_cache.emplace(key, std::move(g)).first->second;
}
