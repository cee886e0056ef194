#pragma once
// Files that live only while the program runs: the atomic writer's temporary files and the
// engine's backlog. They are listed so that a program that ends at once, without its destructors
// (a tool's signal handler, the engine when its display goes away), can still remove them.
#include <string>

// Lists the file (a native path); the slot to unlist it by, or -1 when the list is full (then only
// such an abrupt end leaves it behind).
int ListTemporaryFile(const std::string& path);
// Takes the file off the list once it is renamed, removed or kept; -1 is no slot.
void UnlistTemporaryFile(int slot);
// Removes every listed file. Async-signal-safe: a fixed table of lock-free slots, read while any
// thread lists or unlists.
void RemoveTemporaryFiles();

// Test hook: called at the start of every listing, where the file is made but not listed yet;
// null for none.
void SetListingHookForTests(void (*hook)());
