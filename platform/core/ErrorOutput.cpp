#include "platform/core/ErrorOutput.h"

#include <csignal>
#include <cstdio>
#include <string>

#include "platform/core/ShownText.h"

void PassOverClosedPipes() { std::signal(SIGPIPE, SIG_IGN); }

void PrintEngineLine(std::string_view cp932) {
    const std::string line = ShownEngineText(cp932) + "\n";
    // Nobody may be reading any more; the engine goes on either way.
    [[maybe_unused]] const size_t written = std::fwrite(line.data(), 1, line.size(), stderr);
}
