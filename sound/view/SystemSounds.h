#pragma once
// The system sounds of menus and choices.
class CVornithView;

enum SystemSound : int {
    SE_SYS_CURSOR = 800,  // the hovered item changed
    SE_SYS_MENU = 820,    // the system menu opened
};

// Plays the sound once on the second effect channel (channel 1).
void PlaySystemSound(CVornithView& v, SystemSound nSound);
