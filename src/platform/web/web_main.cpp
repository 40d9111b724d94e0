// The game in a web browser: a canvas for the screen, the page's key events,
// the browser's audio for the speaker, IndexedDB for the top-10 file. The
// game's code runs as on the desktop; its waits hand the thread back to the
// browser (see web_wait.cpp).
#include <emscripten.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "game/game_loop.h"
#include "model/symbol_switch.h"
#include "model/state_json.h"
#include "platform/backend.h"
#include "platform/program.h"
#include "platform/screen.h"
#include "platform/web/web_backend.h"

// For the page's window.zorbelkan: the screen's attributes, row by row, and
// the game state as the sim's "state" gives it.
extern "C" {

EMSCRIPTEN_KEEPALIVE const uint8_t* zorbelkan_screen() { return theCanvas().pixels.data(); }

EMSCRIPTEN_KEEPALIVE const char* zorbelkan_state() {
    static std::string json;
    json = gameStateJson();
    return json.c_str();
}

}  // extern "C"

EM_JS(void, tellPageInPage, (int fault), {
    zorbelkanPage.gameEnded(fault != 0);
});

void tellPageGameEnded(bool fault) { tellPageInPage(fault ? 1 : 0); }

EM_JS(void, sayInPage, (const char* text), {
    zorbelkanPage.say(UTF8ToString(text));
});

// The seed the game plays, the date it was asked for and whether the address
// named the seed, so the page can offer a link to the same game.
EM_JS(void, showSeedInPage, (double seed, const char* date, int fromAddress), {
    zorbelkanPage.showSeed(seed, UTF8ToString(date), fromAddress != 0);
});

int main(int argc, char** argv) {
    ensureStandardDescriptors();
    WebOptions options = parseWebOptions(std::vector<std::string>(argv + 1, argv + argc));
    for (const std::string& ignored : options.ignored) {
        std::fprintf(stderr, "Zorbelkan II: the address's option %s is not used\n", ignored.c_str());
        sayInPage(("The address's " + ignored + " is ignored: " + whyIgnored(ignored) + ".").c_str());
    }
    const bool seedOfAddress = options.seed.has_value();
    startWebClock(options);
    showSeedInPage(*backendSeedOverride(), options.date.c_str(), seedOfAddress ? 1 : 0);
    if (options.symbols) symbolsOn = 1;
    if (chdir(kWebGameFolder) != 0) std::fprintf(stderr, "Zorbelkan II: the game's folder is missing\n");
    noteStoredScores();
    listenToWebEvents();
    // A #replay= link: watched when it reads, else said why and a game starts.
    Replay linked;
    const std::string linkProblem = options.replay.empty() ? "" : readLinkedReplay(options.replay, linked);
    if (!linkProblem.empty()) sayInPage(("The link's replay cannot be played: " + linkProblem + ".").c_str());
    const bool watching = !options.replay.empty() && linkProblem.empty();
    keepReplaysInStorage();
    bool fault = false;
    try {
        if (watching) watchReplayInPage(linked);
        else runGame();
    } catch (const ProgramEnd&) {
        // The game ended the program: the normal way out.
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Zorbelkan II stopped: %s\n", error.what());
        fault = true;
    }
    showScreenIfChanged();
    keepScoresInStorage();  // the replay of a game ended by Yes to quit
    stopListeningToWebEvents();
    tellPageGameEnded(fault);
    return fault ? 1 : 0;
}
