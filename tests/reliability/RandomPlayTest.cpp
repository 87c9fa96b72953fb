// Random action runs on every geometry at its smallest, a middling and its largest size, and
// the fuzzers' committed seeds replayed: the invariants hold after every action.
#include "reliability/ActionScript.h"
#include "reliability/RecordScript.h"
#include "reliability/SizeScript.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <vector>

namespace {
std::vector<std::uint8_t> RandomBytes(std::mt19937& Random, std::size_t Count) {
    std::vector<std::uint8_t> bytes(Count);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(Random());
    return bytes;
}

std::vector<std::vector<std::uint8_t>> Corpus(const std::string& Target) {
    std::vector<std::vector<std::uint8_t>> inputs;
    // Gives one input for each entry of the folder, in no fixed order. A missing folder makes the
    // iterator throw, which fails the calling test.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(VELTANE_CORPUS_DIR) / Target)) {
        std::ifstream file(entry.path(), std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    return inputs;
}
} // namespace

TEST(RandomPlay, EveryGeometryKeepsItsInvariants) {
    // Side bytes: 0 gives the smallest board, 0x85 a middling one, 0xE2 the largest.
    const std::vector<std::uint8_t> sides{0x00, 0x85, 0xE2};
    std::mt19937 random(8);
    TActionTally tally;
    for (int kind = 0; kind < KindCount; ++kind)
        for (const std::uint8_t side : sides) {
            // The kind and the side bytes come first because ReadShape reads from the front; the
            // 3000 random bytes added after them feed the actions.
            std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(kind), side, side, side,
                                            0xFF};
            const std::vector<std::uint8_t> actions = RandomBytes(random, 3000);
            bytes.insert(bytes.end(), actions.begin(), actions.end());
            TByteReader reader(bytes);
            // This reader serves just to name the shape in a failure; RunActionScript starts again
            // from the first byte.
            const std::string shape = ShapeName(ReadShape(reader));
            EXPECT_EQ(RunActionScript(bytes, &tally, 600), "") << shape;
        }
    std::cout << "actions " << tally.Actions << ", accepted " << tally.Accepted << ", redraws "
              << tally.Redraws << "\n";
    // The tally adds up over all the runs. More than a tenth must be accepted, or the invariants
    // would mostly have been checked after refused actions.
    EXPECT_GT(tally.Accepted, tally.Actions / 10);
}

TEST(RandomPlay, SmallBoardsSeeLongGames) {
    std::mt19937 random(81);
    TActionTally tally;
    for (int game = 0; game < 25; ++game) {
        const std::vector<std::uint8_t> bytes = RandomBytes(random, 4000);
        EXPECT_EQ(RunActionScript(bytes, &tally, 1500), "") << "game " << game;
    }
    // Over 25 games this asks for more than 600 actions a game on average, out of at most 1500.
    EXPECT_GT(tally.Actions, 15000);
}

TEST(FuzzSeeds, ActionSeedsKeepTheInvariants) {
    const auto inputs = Corpus("actions");
    // An empty folder would run the loop zero times and pass, so it is ruled out first.
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs)
        EXPECT_EQ(RunActionScript(input), "");
}

TEST(FuzzSeeds, RecordSeedsReadCleanly) {
    const auto inputs = Corpus("records");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs)
        EXPECT_EQ(RunRecordScript(input), "");
}

TEST(FuzzSeeds, RandomBytesReadAsRecords) {
    std::mt19937 random(4);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes = RandomBytes(random, 1 + random() % 400);
        // Mostly move tags, so that the bytes play stones.
        for (std::size_t k = 5; k + 4 < bytes.size(); k += 5) {
            // Each group of five bytes gets four chosen ones and keeps its last one random, as in
            // ";B[c" and then some byte. The first five bytes of the input are left alone, since
            // the shape is read from the front.
            bytes[k] = ';';
            bytes[k + 1] = random() % 2 ? 'B' : 'W';
            bytes[k + 2] = '[';
            bytes[k + 3] = static_cast<std::uint8_t>('a' + random() % 20);
        }
        EXPECT_EQ(RunRecordScript(bytes), "") << round;
    }
}

TEST(FuzzSeeds, SizeTextsBuildOnlyValidBoards) {
    const auto inputs = Corpus("sizes");
    ASSERT_FALSE(inputs.empty());
    for (const auto& input : inputs)
        EXPECT_EQ(RunSizeScript(input), "");
    std::mt19937 random(11);
    for (int round = 0; round < 2000; ++round) {
        // The first two bytes stay random, as they choose the geometry and the encoding. Of the
        // rest about three in four are replaced: a fifth of those by zero, the others by digits.
        std::vector<std::uint8_t> bytes = RandomBytes(random, 2 + random() % 24);
        // Mostly digits and separators, so that boards get built.
        for (std::size_t k = 2; k < bytes.size(); ++k)
            if (random() % 4 != 0)
                bytes[k] = random() % 5 == 0 ? 0 : static_cast<std::uint8_t>('0' + random() % 10);
        EXPECT_EQ(RunSizeScript(bytes), "") << round;
    }
}
