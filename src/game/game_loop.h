// The program: start-up once, then one game after another.
#pragma once

// Does not return; the program ends through endProgram.
[[noreturn]] void runGame();
// The start-up steps before the title screen, on their own for the tests.
void startUp();
