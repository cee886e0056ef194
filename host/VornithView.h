#pragma once
// The engine view: the one object where the subsystems meet. Every script command, input handler
// and timer job is one of its methods and all run-time state lives in its members. Each subsystem
// keeps its members and methods in its own section below; the definitions live in one file per
// concern (host/ViewLifetime.cpp, host/TimerTable.cpp, host/TimerJobs.cpp, ...; a subsystem's
// commands in that subsystem's folder).
#include "host/EngineGlobals.h"
#include "host/TimerSlots.h"
#include "platform/core/CString.h"
#include "platform/msg/Clock.h"
#include "platform/msg/Window.h"
#include "platform/ui/Cursor.h"
#include "platform/ui/Framework.h"
#include "script/ScriptSet.h"
#include "script/Variables.h"
#include "script/ViewStacks.h"

class CVornithView : public CView {
public:
    // ---- Lifetime (host/ViewLifetime.cpp) ----
    // Builds the members, reads "aecfg", opens the archives and frees the timer table. When the
    // settings file cannot be read the view is not usable (IsConfigured() is false) and start-up ends.
    CVornithView();
    ~CVornithView() override;
    BOOL IsConfigured() const { return m_bConfigured; }
    // Called once after the frame and view windows exist, before the frame is shown.
    void OnInitialUpdate() override;
    void OnDestroy() override;
    // Frees the run-time engine objects (scripts, scenes, fonts, sound, backlog).
    void ReleaseEngine();

    // ---- Message dispatch and deferred close (host/ViewDispatch.cpp) ----
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // True while one of the view's handlers runs; a message pumped inside it is nested.
    BOOL IsInHandler() const { return m_nHandlerDepth > 0; }
    // A close request that arrived while a handler of the view still runs: the shutdown flag ends
    // the handler's loops at their next step and the close is posted again to frame once the
    // outermost handler has returned, so the view is never destroyed under a running handler.
    void DeferClose(HWND frame);
    BOOL IsCloseDeferred() const { return m_hDeferredCloseTarget != 0; }

    // ---- Timer table (host/TimerTable.cpp) ----
    // Starts a periodic timer on slot (a running slot is replaced; 0 ms runs at 1 ms). Returns the id.
    UINT StartTimer(int slot, UINT ms);
    // Stops the slot's timer; a free slot is left alone.
    void StopTimer(int slot);
    BOOL IsTimerRunning(int slot) const;
    void OnMMTimer(WPARAM timerId);
    void OnTimer(UINT timerId) override;
    void OnScriptTimer(UINT timerId);
    // Stops every slot 0 to 99 (the destructor's last word on timers).
    void StopAllTimers();
    // Marks every slot free without touching timers (the constructor).
    static void FreeTimerTable();
    // The slot holding the id, or -1.
    static int FindTimerSlot(UINT timerId);
    // Ids at or above this stand in for a timer that could not be created (real ids stay below).
    static constexpr UINT kFirstStandInId = 0xF0000000u;
    static bool IsStandInId(UINT id);
    // Stops the script's slots (2, 4, 6-12, 14, 20-31, 40-44); 46 to 49 keep running.
    void KillScriptTimers();
    void StopAnimTimers();
    void RestartAnimTimers();
    void StopTalkAnim();

    // ---- Timer jobs (host/TimerJobs.cpp) ----
    // Ends a wait: the one way a job resumes the script (the program counter moves past the waiting
    // line when advance is set, then the run loop runs).
    void ResumeScript(BOOL advance);
    void RunSlotJob(int slot);
    void LevelFadeStep(double& level);
    void MusicFadeStepDown(int slot);
    void MusicFadeStepUp(int slot);
    void AnimStep(int slot);
    void VoicePollStep();
    void CdLoopStep();
    void MapAnimStep();
    // One fade fewer; the count never goes below 0.
    void EndOneFade();

    // ---- Script engine (script/View*.cpp; kept by the script engine) ----
    // Run loop and dispatcher (script/ViewRunLoop.cpp, script/ViewOpcodeTable.cpp).
    // Advances the program counter unless shutting down.
    void NextLine();
    // Runs lines until one waits, the game closes or a line cannot be executed.
    void RunScript();
    // Dispatches the line at m_nPC of the running script; the handler's result.
    int ExecuteLine();
    // Shows a script error (plain OK box), sets GS_FATAL; -1. The run loop then closes the game.
    int FatalScriptError(const CString& strText);
    // The opcode table; each subsystem adds its commands in its Register...Commands.
    static const CCommandTable& Commands();
    static void RegisterScriptCommands(CCommandTable& table);
    int CmdNop(const CScriptLine& line);
    int CmdQuit(const CScriptLine& line);
    int CmdAdvSelect(const CScriptLine& line);
    // Loads every script of archive "01" and starts "autorun.acd" (first tick of TMR_STARTUP)
    // (script/ViewLoadScripts.cpp).
    void LoadScripts();
    // Labels, jumps and calls (script/ViewJumps.cpp).
    void PushCallFrame(int nKind);
    int FindJumpLabel(const CScriptLine& line);
    int CmdCall(const CScriptLine& line);
    int CmdCalmess(const CScriptLine& line);
    int CmdCallmes(const CScriptLine& line);
    int CmdChange(const CScriptLine& line);
    int JumpToLabelReset(const CScriptLine& line);
    int CmdReturn(const CScriptLine& line);
    int JumpToLabelPopBlocks(const CScriptLine& line);
    // Blocks: if, while, for and functions (script/ViewBlocks.cpp).
    int PushBlock(ScriptBlock& block, int nKind);
    int CountBlockNesting(int nLine, int& nDepth);
    void PushBlockRaw(int nBodyFirst, int nBodyLast, int nElseFirst, int nElseLast);
    int CmdIf(const CScriptLine& line);
    int CmdWhile(const CScriptLine& line);
    int CmdFor(const CScriptLine& line);
    int CmdFunc(const CScriptLine& line);
    int CmdBlockEnd(const CScriptLine& line);
    int CmdFuncCall(const CScriptLine& line);
    int CmdFuncReturn(const CScriptLine& line);
    // Variable commands (script/ViewVariableCommands.cpp).
    int CmdLet(const CScriptLine& line);
    int CmdDim(const CScriptLine& line);
    int CmdClearArray(const CScriptLine& line);
    int CmdClearAtRange(const CScriptLine& line);
    int CmdWait(const CScriptLine& line);
    int CmdSkipOn(const CScriptLine& line);
    int CmdSkipOff(const CScriptLine& line);
    int CmdFlagOn(const CScriptLine& line);
    int CmdFlagOff(const CScriptLine& line);
    int ClockCarry(const CScriptLine& line);
    // Days of a month for the clock: 31, 30 or 28; 1 for a number that is no month.
    static int DaysInMonth(int nMonth);
    // Queries every command asks (script/ViewQueries.cpp).
    int EvalValue(const char* szExpr);
    void SetVar(const char* szName, int nValue);
    int GetVar(const char* szName);
    // Polls the keyboard; TRUE while either Ctrl key is down (also kept in m_bSkipping).
    BOOL IsSkipKeyHeld();
    // 0 while the player skips effects (Ctrl held, skipping allowed, auto_effect 0), else the
    // duration; a negative duration counts as 0, one beyond the unsigned range as its maximum.
    UINT SkipScaled(long long nDuration);
    UINT SkipScaledFloat(double dDuration);
    // Whether the line at m_nPC counts as read for skipping.
    BOOL IsLineRead();
    // The running script, or nullptr when m_nCurScript names none.
    CScript* CurrentScript();

    CScriptSet m_scripts;
    CValiableList m_vars;
    CallStack m_callStack;
    BlockStack m_blockStack;
    int m_nCurScript = 0;
    int m_nPC = 0;
    BOOL m_bPaused = FALSE;
    BOOL m_bRunning = FALSE;
    BOOL m_bBadOpcode = FALSE;
    BOOL m_bForStep = FALSE;
    BOOL m_bFlagOp5 = FALSE;
    BOOL m_bSkipAllowed = TRUE;
    // ---- end of the script engine ----

    // ---- Settings (registry) ----
    int m_nVolSE = 5;
    int m_nVolBGM = 5;
    int m_nVolVoice = 4;
    int m_nWaitNormal = 0;
    int m_nTransRate = 2;
    int m_nAutoSkip = 0;
    int m_nAutoEffect = 0;
    int m_nAutoStop = 0;

    // ---- Input routing and the system menu ----
    void ContinueMessage();
    int m_nChoiceKeySel = -1;
    int m_nSysMenuHover = -1;
    int m_nSysMenuItemState[16] = {};
    static constexpr int kCursorCount = 16;
    int m_nCursorIndex = 0;
    HCURSOR m_hCursor[kCursorCount] = {};
    BOOL m_bSkipping = FALSE;
    BOOL m_bModalBusy = FALSE;
    BOOL m_bWindowHidden = FALSE;
    BOOL m_bDisplayReady = FALSE;

    // ---- Display ----
    RECT m_rcDirty{0, 0, 640, 480};
    BOOL m_bKeepDirectDraw = FALSE;
    void PresentRect(const RECT& rc);
    // Draws and presents the click-wait icon (only while waiting for a click).
    void AnimateWaitIcon();

    // ---- Scenes and animation ----
    static constexpr int kAnimEnded = -1;
    static constexpr int kAnimPeriodUnchanged = -2;
    // Steps an animation of the drawing scene (layer -1 background, -2 animation layer, 0-9
    // characters); rcChanged gets the area to present. Returns the next period in ms,
    // kAnimEnded or kAnimPeriodUnchanged.
    int StepDrawSceneAnim(int layer, RECT* rcChanged, int gameState);
    // Frame-0 time of a playing animation of the drawing scene with frames, else -1.
    int DrawSceneAnimFirstFrameTime(int layer);
    // Sets the current frame of the drawing scene's animations back to 0 (characters' first and
    // second animations, the animation layer).
    void RewindDrawSceneAnims();
    // Slot 44: advances and draws the talking animation of the display scene.
    void StepTalkAnim();
    // Rewinds and draws frame 0 of the talking animation; FALSE when it has no sheet image.
    BOOL RewindTalkAnim();
    void AdvanceWaitIconFrame();
    int m_nTalkLayer = 0;
    BOOL m_bTalkAnimating = FALSE;

    // ---- Message text and choices ----
    BOOL m_bChoiceFullRedraw = TRUE;
    BOOL m_bFullTextRedraw = TRUE;
    int m_nFontSize = 30;
    CString m_strFontFace;
    int m_nNovelCols = 40;
    int m_nNovelRows = 20;
    COLORREF m_crText = 0xFFFFFF;

    // ---- Sound and movies ----
    void UpdateVolumes();
    BOOL IsMainSEPlaying();
    BOOL IsVoicePlaying();
    void CdStop();
    // Reads the looping track's length, starts TMR_CD_LOOP with it and plays the track again.
    void CdReplayTrack();
    // Slot 41 (the movie-graph player) and slot 49 (the movie command's player).
    void PollMovieGraph();
    void PollMovie();
    double m_dSELevel = 10.0;
    double m_dBGMLevel = 10.0;
    int m_nVoiceLevel = 10;
    double m_dBGMFade = 1.0;
    int m_nLevelFadeStart = 0;
    int m_nLevelFadeTarget = 0;
    int m_nLevelFades = 0;
    BOOL m_bCdPlaying = FALSE;
    BOOL m_bCdLoop = FALSE;
    BOOL m_bCdStopped = FALSE;
    int m_nCdTrack = 0;

    // ---- Town map ----
    // Slot 47: steps the map sub-screen animations.
    void MapScreenStep();
    BOOL IsMapAnimPlaying();
    // Advances the map animation one frame; TRUE when its last frame was shown.
    BOOL AdvanceMapAnim();
    void StopMapAnim();
    void MapRedraw(int type);

private:
    void OpenDataArchives();
    void CreateKeyboard();
    void LoadCursors();
    // Start values of the fields OnInitialUpdate sets.
    void SetStartValues();

    TIMECAPS m_timeCaps{};
    BOOL m_bConfigured = FALSE;
    BOOL m_bTimerPeriodHeld = FALSE;
    int m_nHandlerDepth = 0;
    HWND m_hDeferredCloseTarget = 0;
    // The period each slot was last started with (a stand-in tick retries the timer with it).
    UINT m_nSlotPeriod[kTimerSlotCount] = {};
    UINT m_nNextStandInId = kFirstStandInId;
};
