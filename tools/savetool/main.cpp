#include <iostream>

#include "tools/savetool/SaveTool.h"

int main(int argc, char** argv) { return savetool::Main(argc, argv, std::cout, std::cerr); }
