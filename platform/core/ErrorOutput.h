#pragma once
// Standard error, where the engine tells whoever runs it what its boxes say (headless, once it is
// asked to end, with no window for a box). Nothing written there matters to the game: a standard
// error that cannot be written (a pipe whose reader has gone, as after "tessel | tee log" when tee
// ended) never ends the engine, and the names from the game that a line holds never drive the
// terminal.
#include <string_view>

// Called once at the start of the engine: a write to a pipe whose reader has gone fails (EPIPE)
// instead of ending the program by SIGPIPE.
void PassOverClosedPipes();
// One line of the engine's text (Shift-JIS), shown as ShownEngineText shows it, and a line feed.
// A line that cannot be written is passed over.
void PrintEngineLine(std::string_view cp932);
