/*
 * Gives each question its default answer at once, without showing anything.
 */
#include "screens/dialogs.h"

// Not drawn yet.
void showPauseScreen() {}
void askYesNo(const std::string&, int16_t, int16_t, int16_t& escaped, int16_t defaultAnswer, int16_t& answer) {
    escaped = 0;
    answer = defaultAnswer;
}
