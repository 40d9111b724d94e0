// The round timer: the time left, counted from the clock.
#pragma once

void updateRoundTimer();
