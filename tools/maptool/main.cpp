#include <iostream>

#include "tools/maptool/MapTool.h"

int main(int argc, char** argv) { return maptool::Main(argc, argv, std::cout, std::cerr); }
