#pragma once
// A window member of the view that is never created as a window: it keeps a list of pairs of
// ints that nothing fills.
#include <utility>
#include <vector>

#include "platform/msg/Window.h"

class CPairListWnd : public CWnd {
public:
    // The list grows by this many entries at a time.
    static constexpr size_t kBlockSize = 10;

    CPairListWnd() = default;
    ~CPairListWnd() override { m_lstPairs.clear(); }

    // Appends the pair at the end.
    void AddPair(int first, int second) {
        if (m_lstPairs.size() == m_lstPairs.capacity()) m_lstPairs.reserve(m_lstPairs.size() + kBlockSize);
        m_lstPairs.emplace_back(first, second);
    }
    const std::vector<std::pair<int, int>>& Pairs() const { return m_lstPairs; }

private:
    std::vector<std::pair<int, int>> m_lstPairs;
};
