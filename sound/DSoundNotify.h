#pragma once
// A stop notification on a buffer. Nothing in the engine arms one; the engine's buffers are made
// without the position-notify control, so arming one on them fails.
#include "platform/audio/DSound.h"

class CDSoundNotify {
public:
    // Runs the event when the buffer stops; FALSE when the buffer cannot notify.
    BYTE SetStopNotify(CAudioBuffer* buffer, AudioEvent event);

    CAudioNotify* m_pNotify = nullptr;  // the buffer's own, not owned here
};
