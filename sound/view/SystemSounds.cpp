/*
 * Plays a menu sound by handing its enum value to PlaySE as the number.
 */
#include "sound/view/SystemSounds.h"

#include "host/StepTrace.h"
#include "host/VornithView.h"
#include "platform/core/CString.h"

void PlaySystemSound(CVornithView& v, SystemSound nSound) {
    TraceStep(CString::Formatted("SystemSound %d", static_cast<int>(nSound)).c_str());
    v.m_sound.PlaySE(nSound, 1, 0);
}
