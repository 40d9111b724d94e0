/*
 * Holds the symbol switch as 0 or 1, starting at 0.
 */
#include "model/symbol_switch.h"

int16_t symbolsOn = 0;

void toggleSymbols() { symbolsOn = symbolsOn != 0 ? 0 : 1; }
