#pragma once
// The largest single allocation made while a watch lives, to show that a corrupt length read from
// a file does not turn into a huge buffer. A test that uses it links the replacement operator new
// of AllocationTracker.cpp; one watch at a time.
#include <cstddef>

namespace tessel::test {

class AllocationWatch {
public:
    AllocationWatch();
    ~AllocationWatch();
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    // The largest single request since the watch began.
    size_t largest() const;
};

}  // namespace tessel::test
