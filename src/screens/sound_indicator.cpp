#include "screens/sound_indicator.h"

#include "model/game_state.h"
#include "model/sound_switch.h"
#include "platform/screen.h"
#include "screens/screen_text.h"

namespace {

constexpr int16_t kStripColor = 6;
constexpr int16_t kShadowColor = 0;

// Every text of the strip is a shadow in colour 0 with the text itself 4 pixels
// further left and 2 higher.
void drawStripText8x8(std::string_view text, int16_t shadowX, int16_t shadowY, int16_t color) {
    drawText8x8At(text, shadowX, shadowY, 7, kShadowColor);
    drawText8x8At(text, static_cast<int16_t>(shadowX - 4), static_cast<int16_t>(shadowY - 2), 7, color);
}

}  // namespace

void drawTitleStrip() {
    fillBox(0, 0, 639, 16, kStripColor);
    drawWideTextAt("Zorbelkan II", 240, 3, 15, kShadowColor);
    drawWideTextAt("Zorbelkan II", 236, 1, 15, 14);
    drawStripText8x8("F10 - Sound:", 525, 6, 11);
    drawSoundIndicator();
    drawStripText8x8("By the Zorbelkan II developers", 15, 6, 11);
}

void drawSoundIndicator() {
    bool on = gameState.soundOn == 1;
    std::string_view shown = on ? "On" : "Off";
    std::string_view gone = on ? "Off" : "On";
    // The old word, shadow and all, painted over in the strip colour.
    drawText8x8At(gone, 615, 6, 7, kStripColor);
    drawText8x8At(gone, 611, 4, 7, kStripColor);
    drawText8x8At(shown, 615, 6, 7, kShadowColor);
    drawText8x8At(shown, 611, 4, 7, on ? 14 : 11);
}

void switchSoundByKey() {
    toggleSound(1);
    drawSoundIndicator();
}
