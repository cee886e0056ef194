#pragma once
// The engine's message boxes, met by a tool that reads the game's files with the engine's own
// readers: while a BoxesToText lives, each box's text (UTF-8) goes to its function instead of a
// box, so that the tool can say it on its own terms ("tessel-NAME: FILE: text").
#include <functional>
#include <string>

#include "platform/msg/MessageBox.h"

class BoxesToText {
public:
    explicit BoxesToText(std::function<void(const std::string& text)> take);
    ~BoxesToText();
    BoxesToText(const BoxesToText&) = delete;
    BoxesToText& operator=(const BoxesToText&) = delete;

private:
    MessageBoxHandler m_previous;
};
