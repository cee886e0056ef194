#pragma once
// The sound device through SDL: 22050 Hz, 16-bit stereo (SDL converts for the hardware), its
// callback mixing the voices on SDL's audio thread.
class CSdlAudioDevice {
public:
    CSdlAudioDevice() = default;
    ~CSdlAudioDevice() { Close(); }
    CSdlAudioDevice(const CSdlAudioDevice&) = delete;
    CSdlAudioDevice& operator=(const CSdlAudioDevice&) = delete;

    // False when no device opens.
    bool Open();
    void Close();
    bool IsOpen() const { return m_id != 0; }
    // The device went away while open (unplugged, or a simulated removal).
    bool Lost() const;
    // The device stops taking sound, as an unplugged one does.
    void SimulateLoss();

private:
    unsigned m_id = 0;
    bool m_bSimulatedLoss = false;
};
