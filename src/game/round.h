// One round: set-up, the key loop and the tones.
#pragma once

// Sets a round up and plays it until the time is up or 80 blocks stand.
void playRound();
