// What the window sleeps on besides SDL: the display server's connection, the
// signals' wake-up and a watch on the folder of input devices, as descriptors
// of the system.
#pragma once

// A watch that becomes readable when devices come or go in folder, or -1
// where the system gives none.
int openDeviceWatch(const char* folder);
// Reads away what the watch holds; true when devices came or went.
bool takeDeviceChanges(int watch);
void closeDeviceWatch(int watch);

// Sleeps until display (or signals or watch, each when not -1) has input, or
// ms milliseconds have passed (ms < 0: no limit); 0 when the time ran out.
int waitOnDescriptors(int display, int signals, int watch, int ms);
