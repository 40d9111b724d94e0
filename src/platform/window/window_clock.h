// The window build's clock: started once at the top of main.
#pragma once

// Takes the time of day and starts the monotonic count from here.
void startClock();

// From a signal handler: the stopped process was continued just now.
void noteClockContinued();
// The time the process stood stopped is taken out of the clock: it reads on
// from its last reading before the stop (applied at the next reading anyway).
void takeClockContinued();
