#pragma once
// The player's nine settings in the per-user store: two text speeds, three volumes, the message
// window's transparency and three auto-play switches, under one key.
class CVornithView;

// The key path of the settings.
inline constexpr const char kSettingsKey[] = "Software\\Velkaro\\Tessel";

// Removes the temporary files that writes of the key killed before their rename left, reads the
// settings into the view (each kept within its range), then applies the volumes. A
// missing key, or a key without "wait_novel", gives every setting its default; a single missing
// value keeps the view's start value. A file that is there but cannot be read shows the read box
// with the file and the cause, and gives the defaults.
void LoadSettings(CVornithView& v);
// Writes the nine values; a store that cannot be written shows the box of a failed write (the file
// and the cause) and the values stay in the view. A file that cannot be read is never written
// over: the box of a failed write gives the cause of the read.
void SaveSettings(CVornithView& v);
// The defaults of a first start (no key): speeds 1, volumes 3, transparency 2, auto-play 0.
void SetDefaultSettings(CVornithView& v);
