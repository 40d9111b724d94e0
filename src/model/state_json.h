// The whole game state as one line of JSON, for the sim and for tests.
#pragma once
#include <string>

std::string gameStateJson();
