/*
 * Make sets m_hOldBitmap as its last step, so that handle marks complete success; GetSafeHdc and
 * the destructor's write-back both test it.
 */
#include "display/DibDC.h"

#include <cstring>

#include "display/DibImage.h"

CDibDC::CDibDC(const CDibImage& image) { Make(image); }

CDibDC::CDibDC(CDibImage& image) : m_pWriteBack(&image) { Make(image); }

void CDibDC::Make(const CDibImage& image) {
    if (image.IsEmpty()) return;
    BITMAPINFO bmi;
    bmi.bmiHeader = image.GetInfoHeader();
    static_assert(sizeof(bmi.bmiColors) == 3 * sizeof(DWORD));
    std::memcpy(static_cast<void*>(bmi.bmiColors), image.GetMasks(), 3 * sizeof(DWORD));
    m_hBitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &m_pBits);
    if (!m_hBitmap || !m_pBits) return;
    std::memcpy(m_pBits, image.GetBits(), static_cast<size_t>(image.GetStride()) * image.GetHeight());
    m_hDC = CreateCompatibleDC(nullptr);
    if (m_hDC) m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
}

CDibDC::~CDibDC() {
    // The write-back comes before DeleteObject, which frees the memory m_pBits points to.
    if (m_pWriteBack && m_hOldBitmap)
        std::memcpy(m_pWriteBack->GetBits(), m_pBits,
                    static_cast<size_t>(m_pWriteBack->GetStride()) * m_pWriteBack->GetHeight());
    if (m_hDC) {
        // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
        // in first.
        if (m_hOldBitmap) SelectObject(m_hDC, m_hOldBitmap);
        DeleteDC(m_hDC);
    }
    if (m_hBitmap) DeleteObject(m_hBitmap);
}
