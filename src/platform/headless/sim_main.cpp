#include "platform/headless/sim.h"

int main(int argc, char** argv) { return runSim(argc, argv); }
