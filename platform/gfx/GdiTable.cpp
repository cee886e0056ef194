/*
 * Owns the live GDI objects and device contexts in two maps behind one mutex. Each entry is keyed
 * by the address of the object it owns, and that address is also the handle, so finding a handle
 * means checking that the address is still in the map. Removing a DC also lowers the selection
 * counts of its bitmap and font and removes its default bitmap.
 */
#include "platform/gfx/GdiTable.h"

#include <mutex>
#include <unordered_map>

#include "platform/gfx/DDraw.h"

namespace {

struct Table {
    std::mutex mutex;
    std::unordered_map<const GdiObject*, std::unique_ptr<GdiObject>> objects;
    std::unordered_map<const GdiDC*, std::unique_ptr<GdiDC>> dcs;
};

Table& TheTable() {
    static Table t;
    return t;
}

template <typename Map, typename T>
T* Insert(Map& map, std::unique_ptr<T> p) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    // The address is read first, since moving p into the map empties it.
    T* raw = p.get();
    map.emplace(raw, std::move(p));
    return raw;
}

template <typename Map, typename K>
auto* Lookup(Map& map, const K* key) {
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = map.find(key);
    return it == map.end() ? nullptr : it->second.get();
}

template <typename T>
T* FindKind(HGDIOBJ h, GdiObject::Kind kind) {
    GdiObject* o = gdi::Find(h);
    // The kind tag is what makes the downcast valid; a live handle of another kind gives null.
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}

void Deselect(HGDIOBJ h) {
    if (GdiObject* o = gdi::Find(h)) --o->nSelected;
}

}  // namespace

namespace gdi {

GdiObject* Add(std::unique_ptr<GdiObject> obj) { return Insert(TheTable().objects, std::move(obj)); }

GdiObject* Find(HGDIOBJ h) { return h ? Lookup(TheTable().objects, h) : nullptr; }

GdiBitmap* FindBitmap(HGDIOBJ h) { return FindKind<GdiBitmap>(h, GdiObject::BITMAP_OBJ); }
GdiFont* FindFont(HGDIOBJ h) { return FindKind<GdiFont>(h, GdiObject::FONT_OBJ); }
GdiRegion* FindRegion(HGDIOBJ h) { return FindKind<GdiRegion>(h, GdiObject::REGION_OBJ); }

void Remove(HGDIOBJ h) {
    // Declared before the lock, so it is destroyed after the mutex is released and the object's
    // destructor runs unlocked.
    std::unique_ptr<GdiObject> doomed;
    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    auto it = t.objects.find(h);
    if (it == t.objects.end()) return;
    doomed = std::move(it->second);
    t.objects.erase(it);
}

HDC AddDC(std::unique_ptr<GdiDC> dc) { return Insert(TheTable().dcs, std::move(dc)); }

GdiDC* FindDC(HDC h) { return h ? Lookup(TheTable().dcs, h) : nullptr; }

void RemoveDC(HDC h) {
    // FindDC, Deselect and Remove each take the mutex, which is not recursive, so they stay
    // outside the locked block.
    GdiDC* dc = FindDC(h);
    if (!dc) return;
    Deselect(dc->bitmap);
    Deselect(dc->font);
    // Copied out because erasing the entry destroys the DC.
    HBITMAP own = dc->defaultBitmap;
    {
        Table& t = TheTable();
        std::lock_guard lock(t.mutex);
        t.dcs.erase(h);
    }
    if (own) Remove(own);
}

PixelTarget TargetOf(const GdiBitmap& bm) {
    PixelTarget t;
    t.width = bm.width;
    t.height = bm.height;
    t.format = bm.format;
    BYTE* base = const_cast<BYTE*>(bm.bits.data());
    if (bm.bottomUp) {
        // With height 4 and stride 8, row 0 starts at base + 24 and a pitch of -8 brings row 3 to
        // base.
        t.top = base + static_cast<std::ptrdiff_t>(bm.height - 1) * bm.stride;
        t.pitch = -bm.stride;
    } else {
        t.top = base;
        t.pitch = bm.stride;
    }
    return t;
}

PixelTarget TargetOf(const GdiDC& dc) {
    if (dc.surface)
        return PixelTarget{dc.surface->Bits(), dc.surface->Width(), dc.surface->Height(), dc.surface->Pitch(),
                           dc.surface->Format()};
    return dc.target;
}

}  // namespace gdi
