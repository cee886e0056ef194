#include <iostream>

#include "tools/soundtool/SoundTool.h"

int main(int argc, char** argv) { return soundtool::Main(argc, argv, std::cout, std::cerr); }
