#pragma once
// Cursor handles. A handle stays valid until DestroyCursor; a stale handle is refused.
#include "platform/ui/CursorFile.h"

struct CursorObject;
using HCURSOR = const CursorObject*;

// Loads a .cur or .ani file (engine path); null when it is missing or not a cursor we can show.
HCURSOR LoadCursorFromFile(const char* enginePath);
// A cursor from bytes in memory (tests, tools); null when malformed.
HCURSOR CreateCursorFromBytes(const BYTE* data, size_t size);
BOOL DestroyCursor(HCURSOR cursor);

// Sets the pointer's look over the client area and returns the previous cursor. Null hides the
// pointer there. An unknown handle changes nothing and returns null.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The shape behind a handle, or null.
const CursorShape* CursorShapeOf(HCURSOR cursor);
