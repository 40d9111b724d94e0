// The colour-blind symbols through zorbelkan-sim: off, the game looks as it
// always did; --symbols and F9 put them on every standing block, candidate and
// title cell, and take them off again without a trace.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/sim_session.h"

namespace {

constexpr int kWidth = 640;

uint64_t screenHash(const std::vector<uint8_t>& screen) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (uint8_t b : screen) h = (h ^ b) * 0x100000001b3ull;
    return h;
}

struct Game {
    TempFolder folder;
    SimSession sim;
    Game(const std::string& seed, bool symbols) : sim(prepared(folder), options(seed, symbols)) {}
    static const std::string& prepared(const TempFolder& folder) {
        copyBuiltFont(folder.path);
        return folder.path;
    }
    static std::vector<std::string> options(const std::string& seed, bool symbols) {
        std::vector<std::string> all = {"--seed", seed};
        if (symbols) all.push_back("--symbols");
        return all;
    }
    // Sends the commands and returns the screen after them.
    std::vector<uint8_t> after(const std::vector<std::string>& commands) {
        for (const std::string& reply : sim.sendAll(commands)) EXPECT_EQ(reply.rfind("ok", 0), 0u) << reply;
        return sim.screen();
    }
    int64_t field(const std::string& name) { return jsonNumber(sim.state(), name); }
};

const std::string kPlacements =
    "key Enter Right Enter Right Enter Home Enter Right PgUp Enter Left Left Enter Space Enter F3 Enter Right Enter "
    "Enter Enter Right Enter Up Enter Down";

// The symbol box of a block at (x, y), with the pixel around it a keyline may take.
struct Box {
    int x1, y1, x2, y2;
    bool holds(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};
Box symbolBoxOf(int blockX, int blockY) { return {blockX + 23, blockY + 4, blockX + 33, blockY + 12}; }

// The boxes of the standing blocks (complete columns are grey, without symbols) and the candidates.
std::vector<Box> boardSymbolBoxes(const std::string& state) {
    std::vector<Box> boxes;
    const std::vector<int64_t> heights = jsonNumbers(state, "columnHeight");
    const std::vector<int64_t> complete = jsonNumbers(state, "columnComplete");
    for (int column = 1; column <= 8; ++column)
        for (int height = 1; height <= heights.at(static_cast<size_t>(column - 1)); ++height)
            if (!complete.at(static_cast<size_t>(column - 1)))
                boxes.push_back(symbolBoxOf(80 * (column - 1) + 12, 265 - 17 * height));
    for (int slot = 1; slot <= 3; ++slot) boxes.push_back(symbolBoxOf(225 + 75 * (slot - 1), 38));
    return boxes;
}

// Every pixel that differs lies in one of the boxes, and every box has some.
void expectDifferencesExactlyIn(const std::vector<uint8_t>& off, const std::vector<uint8_t>& on,
                                const std::vector<Box>& boxes) {
    ASSERT_EQ(off.size(), on.size());
    std::vector<int> changedIn(boxes.size(), 0);
    for (size_t i = 0; i < off.size(); ++i) {
        if (off[i] == on[i]) continue;
        const int x = static_cast<int>(i) % kWidth, y = static_cast<int>(i) / kWidth;
        bool inside = false;
        for (size_t b = 0; b < boxes.size(); ++b)
            if (boxes[b].holds(x, y)) {
                inside = true;
                ++changedIn[b];
            }
        ASSERT_TRUE(inside) << "changed outside every symbol at " << x << "," << y;
    }
    for (size_t b = 0; b < boxes.size(); ++b)
        EXPECT_GT(changedIn[b], 5) << "no symbol at " << boxes[b].x1 << "," << boxes[b].y1;
}

// The screens of a Novice round and of an Advanced one, and the title, as the
// game drew them before it had symbols; and the same after F9 pressed twice in
// every place it works.
TEST(SymbolsSim, OffTheScreensAreAsTheGameAlwaysDrewThem) {
    for (bool toggledTwice : {false, true}) {
        SCOPED_TRACE(toggledTwice ? "F9 twice everywhere" : "no F9");
        const std::string twice = toggledTwice ? " F9 F9" : "";
        Game novice("5", false);
        EXPECT_EQ(screenHash(novice.after({"run 2"})), 0xe5324957de9980b7ull) << "the title";
        EXPECT_EQ(screenHash(novice.after({"idle", "key" + twice + " Enter", "idle",
                                           kPlacements + twice +
                                               " Right Right Enter Enter Enter Enter Enter Enter Enter Enter Enter "
                                               "Enter Enter Enter",
                                           "idle"})),
                  0xb750c7e4a263a99full)
            << "a Novice round";
        EXPECT_EQ(novice.field("symbolsOn"), 0);

        Game advanced("11", false);
        EXPECT_EQ(screenHash(advanced.after({"idle", "key Down Enter", "idle", "key" + twice + " Down Down Enter",
                                             "idle", "key Up Enter", "idle", kPlacements, "idle"})),
                  0x19881d882f4bc51full)
            << "an Advanced round";
        EXPECT_EQ(screenHash(advanced.after({"key F1" + twice, "idle"})), 0xdd387a0d9c487fc8ull) << "instructions";
        EXPECT_EQ(screenHash(advanced.after({"key Esc F2", "idle"})), 0x99e2096788396fd6ull) << "pause";
        EXPECT_EQ(screenHash(advanced.after({"key x" + twice + " Esc", "idle"})), 0x4679fb016d4ad2edull) << "quit prompt";
        EXPECT_EQ(screenHash(advanced.after({"key n Right Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter",
                                             "idle"})),
                  0x4c1fbddb29343706ull)
            << "after a wipe-out and a complete column";
        EXPECT_EQ(advanced.field("symbolsOn"), 0);
    }
}

// With --symbols every standing block of a playing colour and every candidate
// carries its symbol, at Novice and Advanced, after wipe-outs and a complete
// column; nothing else on the screen changes.
TEST(SymbolsSim, SymbolsStandOnEveryBlockAndCandidateAndNowhereElse) {
    const std::vector<std::string> level[] = {
        {"idle", "key Enter", "idle"},
        {"idle", "key Down Enter", "idle", "key Down Down Enter", "idle", "key Up Enter", "idle"},
    };
    for (const auto& start : level) {
        Game off("11", false), on("11", true);
        EXPECT_EQ(on.field("symbolsOn"), 1);
        off.after(start);
        on.after(start);
        for (const std::string& keys :
             {kPlacements, std::string("key Right Enter Enter Enter Enter Enter Enter Enter Enter Enter Enter"),
              std::string("key F3 Left Enter Home Enter")}) {
            SCOPED_TRACE(keys);
            const std::vector<uint8_t> plain = off.after({keys, "idle"});
            const std::vector<uint8_t> marked = on.after({keys, "idle"});
            const std::string state = on.sim.state();
            std::string offState = off.sim.state();
            offState.replace(offState.find("\"symbolsOn\":0"), 13, "\"symbolsOn\":1");
            ASSERT_EQ(state, offState) << "the same game, only its look differs";
            expectDifferencesExactlyIn(plain, marked, boardSymbolBoxes(state));
        }
    }
}

// F9 in the round shows and hides the symbols at once; F9 in the instructions
// shows them on the board once the instructions close; the menus, the level
// menu and the About box switch them too; the pause and the quit prompt do not.
TEST(SymbolsSim, F9SwitchesTheSymbolsWhereverF10SwitchesTheSound) {
    const std::vector<std::string> start = {"idle", "key Enter", "idle", kPlacements, "idle"};
    Game off("3", false), on("3", true), switched("3", false);
    const std::vector<uint8_t> plain = off.after(start);
    const std::vector<uint8_t> marked = on.after(start);
    ASSERT_NE(plain, marked);
    switched.after(start);
    EXPECT_EQ(switched.after({"key F9", "idle"}), marked);
    EXPECT_EQ(switched.field("symbolsOn"), 1);
    EXPECT_EQ(switched.after({"key F9", "idle"}), plain);
    EXPECT_EQ(switched.field("symbolsOn"), 0);

    // Off in the instructions: the round shows what the switch says once they close.
    EXPECT_EQ(switched.after({"key F1 F9 Esc", "idle"}), on.after({"key F1 Esc", "idle"}));
    EXPECT_EQ(switched.field("symbolsOn"), 1);
    // Pause: F9 ends it like any key and switches nothing.
    EXPECT_EQ(switched.after({"key F2 F9", "idle"}), marked);
    EXPECT_EQ(switched.field("symbolsOn"), 1);
    // Quit prompt: F9 means nothing there.
    EXPECT_NE(switched.after({"key Esc F9", "idle"}), marked) << "the prompt is still up";
    EXPECT_EQ(switched.field("symbolsOn"), 1);
    EXPECT_EQ(switched.after({"key n", "idle"}), marked);
    EXPECT_EQ(switched.field("quitConfirmed"), 0);

    // The menus: main menu, level menu, instructions, About box, one flip each.
    Game menus("3", false);
    menus.after({"idle", "key F9", "idle"});
    EXPECT_EQ(menus.field("symbolsOn"), 1);
    menus.after({"key Down Enter", "idle", "key F9", "idle"});
    EXPECT_EQ(menus.field("symbolsOn"), 0);
    menus.after({"key Esc", "idle", "key Down Enter", "idle", "key F9", "idle"});
    EXPECT_EQ(menus.field("symbolsOn"), 1);
    menus.after({"key Esc", "idle", "key Down Enter", "idle", "key F9", "idle"});
    EXPECT_EQ(menus.field("symbolsOn"), 0);
    // Start: the round's blocks follow the switch as the menus left it.
    menus.after({"key F9 Home Enter", "idle", kPlacements, "idle"});
    EXPECT_EQ(menus.field("symbolsOn"), 1);
    EXPECT_EQ(menus.sim.screen(), marked);
}

// The title's cells and the six blocks of its panel carry symbols; the grey
// second pass takes them off the outer cells.
TEST(SymbolsSim, TheTitleCellsCarrySymbols) {
    Game off("9", false), on("9", true);
    std::vector<Box> cells;
    for (int row = 0; row < 17; ++row)
        for (int column = 0; column < 10; ++column) cells.push_back(symbolBoxOf(34 + 57 * column, 32 + 17 * row));
    std::vector<Box> panel;
    for (int x : {215, 279, 343})
        for (int y : {168, 186}) panel.push_back(symbolBoxOf(x, y));
    // Once the cells are painted, before the panel grows over them, every cell shows its symbol.
    std::vector<uint8_t> plain = off.after({"run 0.505"}), marked = on.after({"run 0.505"});
    expectDifferencesExactlyIn(plain, marked, cells);
    // The panel drawn: its blocks have symbols, the cells outside it still do.
    plain = off.after({"run 2"});
    marked = on.after({"run 2"});
    std::vector<Box> outerCellsAndPanel = panel;
    for (int row = 0; row < 17; ++row)
        for (int column = 0; column < 10; ++column)
            if (column < 2 || column > 7 || row < 3 || row > 13)
                outerCellsAndPanel.push_back(symbolBoxOf(34 + 57 * column, 32 + 17 * row));
    expectDifferencesExactlyIn(plain, marked, outerCellsAndPanel);
    // After the grey pass: only the panel's blocks.
    plain = off.after({"run 4"});
    marked = on.after({"run 4"});
    expectDifferencesExactlyIn(plain, marked, panel);
}

}  // namespace
