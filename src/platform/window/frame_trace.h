// For the benchmark: with ZORBELKAN_TRACE_FRAMES set in the environment the
// window build writes a line to standard error for every key event it takes
// and every new picture it presents, "zorbelkan-trace key|present|frame
// SECONDS" (present as the picture is begun, frame once it is shown), in
// seconds of the system clock, so that another process can line them up with
// its own.
#pragma once

void traceKeyEvent();
// presentIfChanged, tracing the picture when the screen had changed.
bool presentAndTrace();
