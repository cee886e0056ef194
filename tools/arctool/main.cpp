#include <iostream>

#include "tools/arctool/ArcTool.h"

int main(int argc, char** argv) { return arctool::Main(argc, argv, std::cout, std::cerr); }
