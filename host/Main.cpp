/*
 * Hands the arguments and the environment's run options to TesselMain.
 */
#include "host/TesselMain.h"

int main(int argc, char** argv) { return TesselMain(argc, argv, RunOptionsFromEnvironment()); }
