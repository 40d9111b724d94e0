// Random scripts for zorbelkan-sim, the same for the same number: keys that
// matter in the menus and the round, runs and idles of odd lengths, shots,
// state, tones, focus losses and a few bad commands, with random options
// (seed, clock, failing file steps).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RandomSimScript {
    std::vector<std::string> options;  // e.g. {"--seed", "12", "--clock", "86390"}
    std::string text;                  // the commands, one per line
    std::vector<std::string> shots;    // the files its shot commands write
};

RandomSimScript randomSimScript(uint32_t number);
