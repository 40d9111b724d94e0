#include <cstdio>
#include <exception>

#include "platform/headless/sim.h"
#include "platform/program.h"

int main(int argc, char** argv) {
    ensureStandardDescriptors();
    try {
        return runSim(argc, argv);
    } catch (const std::exception& fault) {  // before the game started, or while the replies went out
        std::fprintf(stderr, "zorbelkan-sim: stopped: %s\n", fault.what());
        return 1;
    }
}
