#pragma once
// A second ending signal at the worst moment for a temporary file: it lands in another thread
// while the file is made but not listed yet.
#include <functional>

namespace tessel::test {

// Takes signal as the first ending signal (it asks to end, CEndingSignals catching it), then in a
// forked child, where the first is counted, runs make in a thread of its own, holds it where its
// file is made but not listed and raises signal in the child's first thread meanwhile. Expects the
// child to end by the signal. Under the thread sanitizer, whose forked children get no signals,
// the child is skipped.
void ExpectASecondSignalInAnotherThreadWhileMaking(int signal, const std::function<void()>& make);

}  // namespace tessel::test
