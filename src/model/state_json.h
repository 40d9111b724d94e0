// The whole game state as one line of JSON, for the sim and for tests.
#pragma once
#include <string>

std::string gameStateJson();
// The same line appended to out, for a caller that keeps one buffer.
void appendGameStateJson(std::string& out);
