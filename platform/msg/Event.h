#pragma once
// Event objects and a wait for any of several, for threads that hand signals to the UI thread.
// Every call is safe from any thread. A handle is a small number that names nothing once it is
// closed: a call with it then fails instead of touching freed memory; a wait that is under way
// when one of its events is closed keeps that event until it ends.
#include "platform/core/Types.h"

using HANDLE = std::uintptr_t;  // 0 is no object

constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
// The most handles one wait takes.
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// A new event: a manual-reset one stays signalled until ResetEvent, an auto-reset one is reset
// by the wait it ends. 0 when none can be made.
HANDLE CreateEvent(BOOL bManualReset, BOOL bInitialState);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);
BOOL CloseHandle(HANDLE hObject);
// Waits until one of the events is signalled (bWaitAll FALSE; waiting for all is not offered)
// and returns WAIT_OBJECT_0 + the lowest index of a signalled one; WAIT_TIMEOUT once ms have
// passed on the real clock; WAIT_FAILED for no handles, too many, one that names no event, or
// bWaitAll TRUE.
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL bWaitAll, DWORD dwMilliseconds);
