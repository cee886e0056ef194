/*
 * Keeps the program's cursors in one table that owns each parsed shape and remembers which one is
 * current. A handle is the plain address of an owned object, so a handle passed in is looked up
 * among the live ones before its shape is used. A file is read whole into memory and then takes
 * the same path as bytes handed in directly. Setting a cursor passes its shape on to the window
 * backend when there is one.
 */
#include "platform/ui/Cursor.h"

#include <memory>
#include <set>

#include <cstdio>
#include <vector>

#include "platform/core/Paths.h"
#include "platform/ui/WindowBackend.h"

struct CursorObject {
    CursorShape shape;
};

namespace {

struct Table {
    std::set<std::unique_ptr<CursorObject>, std::less<>> cursors;
    HCURSOR current = nullptr;
    // Compares addresses and never dereferences c, so it can be asked about a handle already
    // destroyed.
    bool Holds(HCURSOR c) const {
        for (auto& p : cursors)
            if (p.get() == c) return true;
        return false;
    }
};

Table& Cursors() {
    static Table table;
    return table;
}

}  // namespace

HCURSOR CreateCursorFromBytes(const BYTE* data, size_t size) {
    auto shape = ParseCursorFile(data, size);
    if (!shape) return nullptr;
    auto object = std::make_unique<CursorObject>(CursorObject{std::move(*shape)});
    HCURSOR h = object.get();
    Cursors().cursors.insert(std::move(object));
    return h;
}

HCURSOR LoadCursorFromFile(const char* enginePath) {
    if (!enginePath || !FileExists(enginePath)) return nullptr;
    const std::string path = ToNativePath(enginePath);
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return nullptr;
    // Cursor files are small; anything past a few megabytes is not one.
    constexpr size_t kMaxBytes = 4 << 20;
    std::vector<BYTE> bytes;
    BYTE buffer[8192];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        if (bytes.size() + n > kMaxBytes) return nullptr;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    return CreateCursorFromBytes(bytes.data(), bytes.size());
}

BOOL DestroyCursor(HCURSOR cursor) {
    auto& t = Cursors();
    for (auto it = t.cursors.begin(); it != t.cursors.end(); ++it) {
        if (it->get() != cursor) continue;
        // Unset before the erase, so the table keeps no current handle to a freed object and the
        // backend hears of it while the shape still exists.
        if (t.current == cursor) SetCursor(nullptr);
        t.cursors.erase(it);
        return TRUE;
    }
    return FALSE;
}

HCURSOR SetCursor(HCURSOR cursor) {
    auto& t = Cursors();
    if (cursor && !t.Holds(cursor)) return nullptr;
    const HCURSOR previous = t.current;
    // Setting the same cursor again does not reach the backend.
    if (cursor == previous) return previous;
    t.current = cursor;
    if (IWindowBackend* b = GetWindowBackend()) b->SetPointerShape(cursor ? &cursor->shape : nullptr);
    return previous;
}

HCURSOR GetCursor() { return Cursors().current; }

const CursorShape* CursorShapeOf(HCURSOR cursor) { return Cursors().Holds(cursor) ? &cursor->shape : nullptr; }
