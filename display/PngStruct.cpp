/*
 * Ties libpng's structures to C++ owners: Create registers the owner as libpng's error pointer,
 * PngErrorHandler uses it to store the message before jumping out, and Destroy frees the
 * structures and clears the pointers so that it can be called again.
 */
#include "display/PngStruct.h"

#include <cstring>

CPngStruct::~CPngStruct() = default;

void CPngStruct::SetErrorText(const char* pszText) {
    std::strncpy(m_szError, pszText ? pszText : "", sizeof(m_szError) - 1);
    // strncpy writes no terminator when the text fills all 127 bytes it may copy.
    m_szError[sizeof(m_szError) - 1] = '\0';
}

bool CPngReadStruct::Create(const char* pszVersion) {
    // The cast matters because libpng keeps a void pointer, which PngErrorHandler casts back to
    // exactly CPngStruct*.
    m_pPng = png_create_read_struct(pszVersion, static_cast<CPngStruct*>(this), PngErrorHandler, PngWarningHandler);
    return m_pPng != nullptr;
}

void CPngReadStruct::Destroy(png_infopp ppEndInfo) {
    if (!m_pPng) return;
    png_destroy_read_struct(&m_pPng, m_pInfo ? &m_pInfo : nullptr, ppEndInfo);
    m_pPng = nullptr;
    m_pInfo = nullptr;
}

bool CPngWriteStruct::Create(const char* pszVersion) {
    m_pPng = png_create_write_struct(pszVersion, static_cast<CPngStruct*>(this), PngErrorHandler, PngWarningHandler);
    return m_pPng != nullptr;
}

void CPngWriteStruct::Destroy() {
    if (!m_pPng) return;
    png_destroy_write_struct(&m_pPng, m_pInfo ? &m_pInfo : nullptr);
    m_pPng = nullptr;
    m_pInfo = nullptr;
}

int CFilePtrHolder::Close() {
    if (!m_fp) return 0;
    const int result = std::fclose(m_fp);
    m_fp = nullptr;
    return result;
}

void PngErrorHandler(png_structp png, png_const_charp message) {
    if (auto* owner = static_cast<CPngStruct*>(png_get_error_ptr(png))) owner->SetErrorText(message);
    png_longjmp(png, 1);
}

void PngWarningHandler(png_structp, png_const_charp) {}
