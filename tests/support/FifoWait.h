#pragma once
// A FIFO in an input file's place must be refused at once, never waited on. The call runs on
// another thread; one still waiting after a few seconds is let go by opening and closing the
// FIFO's other end, so that a regression fails the test instead of hanging the suite.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>

namespace tessel::test {

// True when call returned in time; false when it waited on the FIFO and had to be let go. What
// the call throws is thrown on.
template <class Call>
bool ReturnsWithoutWaitingOnFifo(const std::string& fifo, Call call) {
    auto running = std::async(std::launch::async, std::move(call));
    if (running.wait_for(std::chrono::seconds(5)) == std::future_status::ready) {
        running.get();
        return true;
    }
    // A writer that comes and goes ends the wait of a reader: it then reads the end of the file.
    const int writer = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    running.wait();
    return false;
}

}  // namespace tessel::test
