#pragma once
// The text pause (slot 4) and the town-map animation (slot 48) can run while a dialog opened from
// the system menu is up, and their jobs resume the script; the dialog then puts back the game
// state the menu opened in, which is stale by then (a finished text pause would leave the game in
// GS_TEXT_PAUSE with nothing to end it). So while a hold lives, the ticks of those slots are held
// instead of run; when the last hold ends (after the state is back) each held slot that still runs
// gets its tick.
class CVornithView;

class CResumeHold {
public:
    explicit CResumeHold(CVornithView& v);
    ~CResumeHold();
    CResumeHold(const CResumeHold&) = delete;
    CResumeHold& operator=(const CResumeHold&) = delete;

    // Ends the hold now (the destructor does it otherwise).
    void Release();

private:
    CVornithView& m_view;
    bool m_bHeld = true;
};

// For the timer dispatch: true when the slot's tick is held (and is remembered for the release).
bool HoldResumingTick(CVornithView& v, int slot);
