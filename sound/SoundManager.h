#pragma once
// The engine's sound player: the sound device, four playback channels (voice, the script's sound
// effect, the system sound effect, music), the two sound archives and the volume of each channel.
// Every sound is read whole from its archive entry, converted to PCM if need be and copied into a
// fresh buffer before it starts; nothing is streamed and nothing is cached.
//
//   channel               buffer      archive  entry                 loops       volume
//   voice                 m_bufVoice  "02"     name + ".wav"         never       m_nVolVoice
//   script effect (0)     m_bufSE     "03"     "s%04d.wav" of number when asked  m_nVolSE
//   system effect (1)     m_bufSE2    "03"     as channel 0          never       m_nVolSE
//   music                 m_bufBGM    "03"     name + ".wav"         always      m_nVolBGM
//
// Volumes are in hundredths of a decibel (0 full, -9600 the engine's silence). Only the UI thread
// calls the manager.
#include <functional>

#include "archive/ArcFile.h"
#include "platform/core/Archive.h"
#include "platform/core/CString.h"
#include "sound/DSoundDevice.h"
#include "sound/DSoundNotify.h"

// The system sounds of the host, played on channel 1.
constexpr int kSystemSoundHover = 800;  // the hovered menu item or choice changes
constexpr int kSystemSoundMenu = 820;   // the right-click system menu opens

// Stop a channel's buffer if it exists, and whether it plays (exists and has the playing bit).
void StopSoundBuffer(CDSoundBuffer& buffer);
BOOL IsSoundBufferPlaying(CDSoundBuffer& buffer);

// The manager's part of the state stream, read whole before any of it is applied.
struct SoundManagerRecord {
    CString strBGMName;
    INT32 nLoopSE = -1;
};

class CSoundManager {
public:
    CSoundManager() = default;
    // Releases the channel buffers, closes both archives and releases the device.
    virtual ~CSoundManager();
    CSoundManager(const CSoundManager&) = delete;
    CSoundManager& operator=(const CSoundManager&) = delete;

    // Plays name + ".wav" of archive "02" once on the voice channel; a failure is silent.
    void PlayVoice(const CString& name);
    // Plays effect number: channel 1 is the system channel (never loops), any other value the
    // script channel, looping when loop is 1 (the number is then kept in m_nLoopSE). 0 when the
    // sound plays; -1 otherwise, after "SEファイルの読み込みに失敗" when it did not load.
    int PlaySE(int number, int channel, int loop);
    // Plays name + ".wav" of archive "03" looping on the music channel. The name is kept once it
    // loaded; a failure shows the name followed by "BGMファイルの読み込みに失敗しました".
    void PlayBGM(const CString& name);
    // "s" and the number in "%04d", without extension.
    static CString SEFileName(int number);

    void StopVoice();
    void StopSE();
    void StopSE2();
    void StopBGM();
    // StopSE, StopSE2, StopBGM, StopVoice.
    void StopAll();
    BOOL IsVoicePlaying();
    BOOL IsSEPlaying();
    BOOL IsSE2Playing();
    BOOL IsBGMPlaying();

    // Each stores the volume and applies all of them.
    void SetVoiceVolume(int volume);
    void SetSEVolume(int volume);
    void SetBGMVolume(int volume);
    // Pushes the stored volumes to the buffers that exist: music (in CD-audio mode the CD volume
    // instead), both effect channels, voice.
    void ApplyVolumes();
    // Voice, script effect, system effect, music.
    void ReleaseBuffers();

    // Stores or loads m_strBGMName (ArchiveString) and m_nLoopSE (32-bit); a stored-file layout.
    void Serialize(CArchive& ar);
    // The two halves of Serialize; ReadRecord throws CArchiveException at the end of the data.
    static void ReadRecord(CArchive& ar, SoundManagerRecord* pRecord);
    void ApplyRecord(const SoundManagerRecord& record);
    SoundManagerRecord MakeRecord() const { return SoundManagerRecord{m_strBGMName, m_nLoopSE}; }
    static void WriteRecord(CArchive& ar, const SoundManagerRecord& record);
    // Plays the remembered music, then the remembered looping effect: -1 when there is none, else
    // what PlaySE gives. Nothing in the engine calls it.
    int ResumeAfterLoad();

    // CD-audio mode (aecfg): the music volume drives the CD volume instead of the music buffer.
    void SetCdAudio(BOOL cdAudio) { m_bCdAudio = cdAudio; }
    // Sets the CD volume to v / 100000 of its reference; the handler is the CD-audio side's.
    void SetCDVolume(int v);
    void SetCDVolumeHandler(std::function<void(int)> handler) { m_onCDVolume = std::move(handler); }

    const CString& GetBGMName() const { return m_strBGMName; }
    int GetLoopSE() const { return m_nLoopSE; }
    int GetVoiceVolume() const { return m_nVolVoice; }
    int GetSEVolume() const { return m_nVolSE; }
    int GetBGMVolume() const { return m_nVolBGM; }

    CDSoundNotify m_notify[2];  // never armed
    CArcFile m_arcSE;           // archive "03": effects and music
    CArcFile m_arcVoice;        // archive "02": voices
    CDSoundDevice m_device;
    CDSoundBuffer m_bufVoice;
    CDSoundBuffer m_bufSE;
    CDSoundBuffer m_bufSE2;
    CDSoundBuffer m_bufBGM;

private:
    CString m_strBGMName;
    int m_nLoopSE = -1;
    int m_nVolVoice = 0;
    int m_nVolSE = 0;
    int m_nVolBGM = 0;
    BOOL m_bCdAudio = FALSE;
    std::function<void(int)> m_onCDVolume;
};
