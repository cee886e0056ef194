#pragma once
// What the buffers need from the output: bring it up to date before they look at or change a
// voice (a memory sink mixes up to the clock's time, a removed device falls back to it).
void UpdateAudioOutput();
// Opens a memory output when nothing is open yet (a device is made without a probe first).
void EnsureAudioOutput();
// The lock test hook: true when this Lock is to answer DSERR_BUFFERLOST.
bool TakeLostAudioLock();
