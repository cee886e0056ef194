/*
 * Keeps a picture as an archive entry name, its packed bytes and, on demand, a surface decoded
 * from them. Load reads the whole entry and LoadHeader only enough for size and origin; both
 * remember archive and name, which lets CreateSurface fetch missing bytes later. The blits go
 * through that same lazy path, so the archive must stay alive as long as a surface may still be
 * asked for.
 */
#include "display/GpsImage.h"

#include <algorithm>

#include "archive/ArcFile.h"
#include "display/DibImage.h"
#include "display/GpsFormat.h"
#include "display/GpsSurface.h"

CArcFile* CGpsImage::ArchiveOrDefault(CArcFile* pArchive) const {
    return pArchive ? pArchive : GetImageArchive();
}

void CGpsImage::Load(const char* pszName, CArcFile* pArchive) {
    Free();
    m_pArc = ArchiveOrDefault(pArchive);
    m_strName.Empty();
    m_nDataSize = m_pArc ? m_pArc->ReadAlloc(CString(pszName) + ".gps", m_pData, kMaxGpsEntrySize) : -1;
    if (m_nDataSize < 0) {
        m_pData.clear();
        return;
    }
    m_strName = pszName;
    ParseHeader(m_pData.data(), m_nDataSize);
}

void CGpsImage::LoadHeader(const char* pszName, CArcFile* pArchive) {
    Free();
    m_pArc = ArchiveOrDefault(pArchive);
    m_strName.Empty();
    DWORD offset = 0, size = 0;
    const CString entry = CString(pszName) + ".gps";
    if (!m_pArc || m_pArc->Find(entry, offset, size) != 1) {
        m_nDataSize = 0;
        return;
    }
    // The size recorded is the whole entry's while m_pData stays empty, which is what makes
    // CreateSurface read the entry.
    m_nDataSize = static_cast<int>(size);
    std::vector<BYTE> header;
    const int got = m_pArc->ReadAlloc(entry, header, kMaxGpsEntrySize, kGpsHeaderSize);
    // The smaller of the two lengths keeps the parser inside the bytes really held.
    if (got > 0) ParseHeader(header.data(), std::min(got, static_cast<int>(header.size())));
    m_strName = pszName;
}

void CGpsImage::ParseHeader(const BYTE* pData, int nSize) {
    if (nSize <= 0) return;
    CDibImage image;
    image.LoadGps(pData, nSize, TRUE);
    m_nWidth = image.GetWidth();
    m_nHeight = image.GetHeight();
    m_nOriginX = image.m_nOriginX;
    m_nOriginY = image.m_nOriginY;
}

void CGpsImage::CreateSurface() {
    if (m_pSurface) return;
    if (m_pData.empty()) {
        if (!m_pArc || m_strName.IsEmpty()) return;
        m_nDataSize = m_pArc->ReadAlloc(m_strName + ".gps", m_pData, kMaxGpsEntrySize);
        if (m_nDataSize <= 0) {
            m_pData.clear();
            return;
        }
    }
    CDibImage image;
    image.LoadGps(m_pData.data(), m_nDataSize);
    // A picture that does not decode leaves the surface null, so the next request tries again.
    if (!image.IsEmpty()) m_pSurface = CreateSurfaceFromDib(image);
}

SurfacePtr CGpsImage::GetSurface() {
    if (!m_pSurface) CreateSurface();
    return m_pSurface;
}

void CGpsImage::Free() {
    ReleaseSurface();
    if (!m_pData.empty()) {
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<BYTE>().swap(m_pData);
        m_nDataSize = 0;
        m_nOriginX = m_nOriginY = 0;
    }
}

HRESULT CGpsImage::BltTo(CGpsImage* pDest, RECT rcDest, RECT rcSource) {
    if (!pDest) return DDERR_INVALIDPARAMS;
    return BltToSurface(pDest->GetSurface(), rcDest, rcSource);
}

HRESULT CGpsImage::BltToSurface(const SurfacePtr& pDest, RECT rcDest, RECT rcSource) {
    SurfacePtr src = GetSurface();
    if (!pDest || !src) return DDERR_INVALIDOBJECT;
    return pDest->Blt(&rcDest, src, &rcSource, DDBLT_WAIT, nullptr);
}
