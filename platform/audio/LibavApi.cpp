#include "platform/audio/LibavApi.h"

#include <dlfcn.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioTestHooks.h"

namespace {

// One library's shared object by the major version this build was compiled against.
struct LibavLibrary {
    const char* baseName;
    int major;
    std::string SharedObject() const { return std::string(baseName) + ".so." + std::to_string(major); }
};

const LibavLibrary kAvutil{"libavutil", LIBAVUTIL_VERSION_MAJOR};
const LibavLibrary kAvcodec{"libavcodec", LIBAVCODEC_VERSION_MAJOR};
const LibavLibrary kAvformat{"libavformat", LIBAVFORMAT_VERSION_MAJOR};
const LibavLibrary kSwresample{"libswresample", LIBSWRESAMPLE_VERSION_MAJOR};
const LibavLibrary kSwscale{"libswscale", LIBSWSCALE_VERSION_MAJOR};

std::mutex g_missingMutex;
std::string g_missing;

std::string SimulatedMissing() {
    std::lock_guard lock(g_missingMutex);
    return g_missing;
}

// The libraries of one load: each opened once; closed again unless the whole table resolved.
class CLibraryLoad {
public:
    explicit CLibraryLoad(std::string missing) : m_missing(std::move(missing)) {}
    ~CLibraryLoad() {
        if (m_bKeep) return;
        for (void* h : m_handles) dlclose(h);
    }
    CLibraryLoad(const CLibraryLoad&) = delete;
    CLibraryLoad& operator=(const CLibraryLoad&) = delete;

    void* Open(const LibavLibrary& lib) {
        // A library a test names as missing is looked for under a name no system has.
        const std::string name = lib.SharedObject() + (m_missing == lib.baseName ? ".missing" : "");
        // Never unmapped: the libraries allocate as they load, and a closed one would leave that
        // memory behind, out of reach, at every failed load.
        void* h = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (h) m_handles.push_back(h);
        return h;
    }
    template <typename Fn>
    bool Resolve(void* lib, const char* name, Fn& slot) {
        slot = lib ? reinterpret_cast<Fn>(dlsym(lib, name)) : nullptr;
        return slot != nullptr;
    }
    void Keep() { m_bKeep = true; }

private:
    std::string m_missing;
    std::vector<void*> m_handles;
    bool m_bKeep = false;
};

#define TESSEL_LIBAV_RESOLVE(name) ok = load.Resolve(lib, #name, api.name) && ok;

bool ResolveCodecs(CLibraryLoad& load, LibavCodecApi& api) {
    bool ok = true;
    void* lib = load.Open(kAvutil);
    TESSEL_LIBAVUTIL_CALLS(TESSEL_LIBAV_RESOLVE)
    lib = load.Open(kAvcodec);
    TESSEL_LIBAVCODEC_CALLS(TESSEL_LIBAV_RESOLVE)
    return ok;
}

bool ResolveMedia(CLibraryLoad& load, LibavMediaApi& api) {
    bool ok = ResolveCodecs(load, api);
    void* lib = load.Open(kAvformat);
    TESSEL_LIBAVFORMAT_CALLS(TESSEL_LIBAV_RESOLVE)
    lib = load.Open(kSwresample);
    TESSEL_LIBSWRESAMPLE_CALLS(TESSEL_LIBAV_RESOLVE)
    lib = load.Open(kSwscale);
    TESSEL_LIBSWSCALE_CALLS(TESSEL_LIBAV_RESOLVE)
    return ok;
}

#undef TESSEL_LIBAV_RESOLVE

template <typename Api>
std::optional<Api> Load(bool (*resolve)(CLibraryLoad&, Api&), const std::string& missing) {
    CLibraryLoad load(missing);
    Api api;
    if (!resolve(load, api)) return std::nullopt;
    load.Keep();
    api.av_log_set_level(AV_LOG_QUIET);
    api.av_max_alloc(kLibavAllocationLimit);
    return api;
}

const std::optional<LibavCodecApi>& CodecTable() {
    static const std::optional<LibavCodecApi> api = Load(ResolveCodecs, std::string());
    return api;
}

const std::optional<LibavMediaApi>& MediaTable() {
    static const std::optional<LibavMediaApi> api = Load(ResolveMedia, std::string());
    return api;
}

// With a library simulated missing, every call tries again under the missing name (and fails),
// whatever is loaded already.
template <typename Api>
const Api* Gate(const std::optional<Api>& (*table)(), bool (*resolve)(CLibraryLoad&, Api&)) {
    const std::string missing = SimulatedMissing();
    if (!missing.empty()) {
        CLibraryLoad trial(missing);
        Api scratch;
        if (!resolve(trial, scratch)) return nullptr;
    }
    const std::optional<Api>& api = table();
    return api ? &*api : nullptr;
}

}  // namespace

const LibavCodecApi* LoadLibavCodecs() { return Gate(CodecTable, ResolveCodecs); }

const LibavMediaApi* LoadLibavMedia() { return Gate(MediaTable, ResolveMedia); }

const LibavCodecApi& LibavCodecs() { return *CodecTable(); }

const LibavMediaApi& LibavMedia() { return *MediaTable(); }

void SimulateMissingFfmpegLibrary(const char* baseName) {
    std::lock_guard lock(g_missingMutex);
    g_missing = baseName ? baseName : "";
}
