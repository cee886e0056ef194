#pragma once
// Owners of libpng's read and write structures and of a stdio file, and the callbacks libpng
// reports through.
//
// libpng is C: no exception may pass through its frames. PngErrorHandler keeps libpng's message in
// the owner and long-jumps back to the setjmp of the function that called into libpng; that
// function returns, and C++ code above it turns the failure into an exception.
#include <png.h>

#include <cstdio>

class CPngStruct {
public:
    virtual ~CPngStruct() = 0;
    CPngStruct(const CPngStruct&) = delete;
    CPngStruct& operator=(const CPngStruct&) = delete;

    // The message of libpng's last error ("" before one).
    const char* ErrorText() const { return m_szError; }
    void SetErrorText(const char* pszText);

    png_structp m_pPng = nullptr;
    png_infop m_pInfo = nullptr;

protected:
    CPngStruct() = default;

private:
    // Fixed, so that the error callback neither allocates nor throws.
    char m_szError[128] = {};
};

class CPngReadStruct : public CPngStruct {
public:
    CPngReadStruct() = default;
    ~CPngReadStruct() override { Destroy(nullptr); }
    // png_create_read_struct with this object as the error pointer; false when it fails.
    bool Create(const char* pszVersion);
    void Destroy(png_infopp ppEndInfo = nullptr);
};

class CPngWriteStruct : public CPngStruct {
public:
    CPngWriteStruct() = default;
    ~CPngWriteStruct() override { Destroy(); }
    bool Create(const char* pszVersion);
    void Destroy();
};

class CFilePtrHolder {
public:
    explicit CFilePtrHolder(std::FILE* fp) : m_fp(fp) {}
    ~CFilePtrHolder() { Close(); }
    CFilePtrHolder(const CFilePtrHolder&) = delete;
    CFilePtrHolder& operator=(const CFilePtrHolder&) = delete;

    std::FILE* Get() const { return m_fp; }
    // fclose's result (0 when nothing is open); a writer learns here whether its data reached the file.
    int Close();

private:
    std::FILE* m_fp;
};

// Keeps the message in the CPngStruct that is libpng's error pointer and long-jumps to the
// structure's jump buffer; it never returns to libpng.
[[noreturn]] void PngErrorHandler(png_structp png, png_const_charp message);
// Warnings are ignored.
void PngWarningHandler(png_structp png, png_const_charp message);
