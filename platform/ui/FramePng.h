#pragma once
// Writes a 32-bit BGRX frame as an 8-bit RGB PNG.
#include <cstdint>
#include <string>

bool WriteBgrxPng(const std::string& path, const std::uint32_t* pixels, int width, int height);
