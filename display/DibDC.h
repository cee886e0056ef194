#pragma once
// A memory device context over a CDibImage for one GDI operation. GDI draws on a DIB section
// that holds a copy of the image's rows; a writable CDibDC puts the rows back when it goes.
#include "platform/gfx/Gdi.h"

class CDibImage;

class CDibDC {
public:
    // Read-only: GDI may copy from the image.
    explicit CDibDC(const CDibImage& image);
    // Writable: what GDI draws reaches the image when the CDibDC is destroyed.
    explicit CDibDC(CDibImage& image);
    ~CDibDC();
    CDibDC(const CDibDC&) = delete;
    CDibDC& operator=(const CDibDC&) = delete;

    // Null when the image is empty or the context could not be made.
    HDC GetSafeHdc() const { return m_hOldBitmap ? m_hDC : nullptr; }

private:
    void Make(const CDibImage& image);

    CDibImage* m_pWriteBack = nullptr;
    HBITMAP m_hBitmap = nullptr;
    void* m_pBits = nullptr;
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
};
