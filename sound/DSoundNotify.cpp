/*
 * Arms a single event for the stop of a buffer, through the notify object the buffer itself gives
 * out.
 */
#include "sound/DSoundNotify.h"

BYTE CDSoundNotify::SetStopNotify(CAudioBuffer* buffer, AudioEvent event) {
    if (!buffer) return FALSE;
    m_pNotify = buffer->GetNotify();
    DSBPOSITIONNOTIFY position;
    position.dwOffset = DSBPN_OFFSETSTOP;
    position.hEventNotify = std::move(event);
    return m_pNotify->SetNotificationPositions(1, &position) == DS_OK ? TRUE : FALSE;
}
