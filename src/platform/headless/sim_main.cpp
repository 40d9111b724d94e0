#include "platform/headless/sim.h"
#include "platform/program.h"

int main(int argc, char** argv) {
    ensureStandardDescriptors();
    return runSim(argc, argv);
}
