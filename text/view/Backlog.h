#pragma once
// The backlog file "rbtmp" next to the program: every message is written to it while the game
// runs.
class CVornithView;

// Deletes "rbtmp" and creates it anew with no entries (the start-up load and a game load).
void CreateBacklogFile(CVornithView& v);
// The engine's release: closes the file and deletes it.
void DeleteBacklogFile(CVornithView& v);
