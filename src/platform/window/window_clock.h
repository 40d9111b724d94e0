// The window build's clock: started once at the top of main.
#pragma once

// Takes the time of day and starts the monotonic count from here.
void startClock();
