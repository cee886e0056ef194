/*
 * Resolves a Shift-JIS face name to a font file through fontconfig. The name is converted to
 * UTF-8, replaced by an IPA family if it is an aliased face, and matched, with a second try on the
 * fallback family if no file came back. Results are remembered under the original bytes, and one
 * mutex covers both the cache and the fontconfig calls.
 */
#include "platform/gfx/FontFile.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>

#include "platform/core/Encoding.h"

namespace {

struct FaceAlias {
    const char* utf8;
    const char* family;
};

// The faces the game names, and the IPA faces drawn for them.
constexpr FaceAlias kAliases[] = {
    {"ＭＳ ゴシック", "IPAGothic"},
    {"ＭＳ Ｐゴシック", "IPAPGothic"},
    {"ＭＳ 明朝", "IPAMincho"},
    {"ＭＳ Ｐ明朝", "IPAPMincho"},
};

constexpr const char* kFallbackFamily = "IPAGothic";

// The process's fontconfig configuration, loaded on first use and freed at exit.
FcConfig* Config() {
    struct Holder {
        FcConfig* config = FcInitLoadConfigAndFonts();
        ~Holder() {
            if (config) FcConfigDestroy(config);
            // The configuration must be released before this call tears down the library's own
            // state.
            FcFini();
        }
    };
    static Holder holder;
    return holder.config;
}

std::string MatchFamily(const std::string& family) {
    std::string file;
    FcConfig* config = Config();
    if (!config) return file;
    FcPattern* pat = FcPatternCreate();
    if (!pat) return file;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // FcFontMatch expects both substitutions first: the configuration's rules, then defaults for
    // what is still unset.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
        FcChar8* path = nullptr;
        // The path belongs to the matched pattern, so it is copied into the string before the
        // pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return file;
}

}  // namespace

std::string FontFileForFace(const char* faceCp932) {
    static std::mutex mutex;
    static std::map<std::string, std::string> cache;
    const std::string key = faceCp932 ? faceCp932 : "";
    std::lock_guard lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::string utf8 = Cp932ToUtf8(key);
    std::string family = utf8.empty() ? kFallbackFamily : utf8;
    for (const FaceAlias& a : kAliases)
        if (utf8 == a.utf8) family = a.family;
    std::string file = MatchFamily(family);
    if (file.empty() && family != kFallbackFamily) file = MatchFamily(kFallbackFamily);
    // An empty result is cached too, so a failed lookup is not tried again in this process.
    cache.emplace(key, file);
    return file;
}
