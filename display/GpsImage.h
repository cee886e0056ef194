#pragma once
// An image known by its GPS header first and decoded into a surface only when the surface is
// first asked for; the raw entry stays in memory so that a released surface can be made again.
#include <vector>

#include "platform/core/CString.h"
#include "platform/core/Types.h"
#include "platform/gfx/DDraw.h"

class CArcFile;

class CGpsImage {
public:
    CGpsImage() = default;
    explicit CGpsImage(const char* pszName) { Load(pszName); }
    virtual ~CGpsImage() { Free(); }
    CGpsImage(const CGpsImage&) = delete;
    CGpsImage& operator=(const CGpsImage&) = delete;

    // Reads the whole entry name + ".gps" (from the image archive when pArchive is null).
    void Load(const char* pszName, CArcFile* pArchive = nullptr);
    // Reads only the entry's 41-byte header.
    void LoadHeader(const char* pszName, CArcFile* pArchive = nullptr);
    // Takes size and origin from GPS data in memory; a size of 0 reads nothing.
    void ParseHeader(const BYTE* pData, int nSize);
    void CreateSurface();
    SurfacePtr GetSurface();
    BOOL HasSurface() const { return m_pSurface != nullptr; }
    void ReleaseSurface() { m_pSurface.reset(); }
    // Releases the surface and the raw data; width and height stay.
    void Free();
    SIZE GetSize() const { return SIZE{m_nWidth, m_nHeight}; }
    HRESULT BltTo(CGpsImage* pDest, RECT rcDest, RECT rcSource);
    HRESULT BltToSurface(const SurfacePtr& pDest, RECT rcDest, RECT rcSource);

    const CString& GetName() const { return m_strName; }
    int GetDataSize() const { return m_nDataSize; }
    bool HasData() const { return !m_pData.empty(); }

    LONG m_nOriginX = 0;
    LONG m_nOriginY = 0;

private:
    CArcFile* ArchiveOrDefault(CArcFile* pArchive) const;

    int m_nDataSize = 0;
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
    CString m_strName;
    std::vector<BYTE> m_pData;
    CArcFile* m_pArc = nullptr;
    SurfacePtr m_pSurface;
};
