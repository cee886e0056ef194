#pragma once
// The built-in device types of the command table (Mci.h).
#include <memory>

#include "platform/video/Mci.h"

// "cdaudio": the drive of platform/audio/CdDrive.h; MCIERR_DEVICE_NOT_INSTALLED without a disc.
MCIERROR OpenCdAudioDevice(const MCI_ANIM_OPEN_PARMS& parms, DWORD flags, std::unique_ptr<CMciDevice>* device);
// "avivideo": the movie player of MoviePlayer.h on the element's file.
MCIERROR OpenAviVideoDevice(const MCI_ANIM_OPEN_PARMS& parms, DWORD flags, std::unique_ptr<CMciDevice>* device);
