// Plays the bot's whole game (seed 21) in zorbelkan-sim and writes the
// commands it sent as a sim script, ending with a name entered into the
// top-10 table and "quit": the same game for another build of the sim to
// replay, whose replies and Zobl.dat must then be the Linux sim's.
//   record_bot_game SCRIPT
#include <cstdio>
#include <string>

#include "support/bot.h"
#include "support/sim_session.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: record_bot_game SCRIPT\n");
        return 2;
    }
    SimTranscript live;
    BotGame game;
    {
        TempFolder folder;
        copyBuiltFont(folder.path);
        SimSession sim(folder.path, {"--seed", "21"});
        sim.keepTranscript(&live);
        // Shots on the way: their files are compared too.
        game = playBotGame(sim, ".");
        for (const char* command : {"type WINE", "key Enter", "idle 10", "shot table.pgm", "state", "tones", "quit"})
            sim.send(command);
        sim.finish();
    }
    if (!game.finished) {
        std::fprintf(stderr, "record_bot_game: the bot did not finish its game\n");
        return 1;
    }
    std::FILE* file = std::fopen(argv[1], "w");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    for (const std::string& command : live.commands) std::fprintf(file, "%s\n", command.c_str());
    if (std::fclose(file) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    std::printf("recorded the bot's game: %zu commands, score %lld\n", live.commands.size(), game.score);
    return 0;
}
