// veltane-gtp's command line.

#include "gtp/UGtpOptions.h"

#include <gtest/gtest.h>

TEST(GtpOptions, ValuesAreRead) {
    // Options that take their value from the next argument are mixed with --random and --ponder,
    // which stand alone. 2.5 has an exact binary form, so comparing the parsed double with
    // EXPECT_EQ is sound.
    const TGtpOptions options = ParseGtpOptions(
        {"--threads", "4", "--playouts", "5000", "--seconds", "2.5", "--seed", "99", "--random",
         "--ponder"});
    EXPECT_TRUE(options.Error.empty());
    EXPECT_EQ(options.Settings.Threads, 4);
    EXPECT_EQ(options.Settings.Playouts, 5000);
    EXPECT_EQ(options.Settings.Seconds, 2.5);
    EXPECT_EQ(options.Settings.Seed, 99u);
    EXPECT_TRUE(options.Settings.Random);
    EXPECT_TRUE(options.Settings.Ponder);
    EXPECT_FALSE(options.Help);

    const TGtpOptions defaults = ParseGtpOptions({});
    EXPECT_TRUE(defaults.Error.empty());
    EXPECT_EQ(defaults.Settings.Threads, 1);
    EXPECT_EQ(defaults.Settings.Playouts, 0);
    EXPECT_EQ(defaults.Settings.Seconds, 1.0);
    EXPECT_FALSE(defaults.Settings.Random);
    EXPECT_FALSE(defaults.Settings.Ponder);
    // A playout budget given without a time drops the default second to 0.0, while a time given by
    // hand is kept, here 3.0, although it comes before --playouts.
    EXPECT_EQ(ParseGtpOptions({"--playouts", "800"}).Settings.Seconds, 0.0);
    EXPECT_EQ(ParseGtpOptions({"--seconds", "3", "--playouts", "800"}).Settings.Seconds, 3.0);
    EXPECT_TRUE(ParseGtpOptions({"--help"}).Help);
    EXPECT_TRUE(ParseGtpOptions({"--version"}).ShowVersion);
}

TEST(GtpOptions, BadCommandLinesAreRefused) {
    // The values fail for different reasons: absent, zero, not a number, negative, nan, a trailing
    // letter, a fraction for the seed, and 99999999999, which is beyond 32 bits.
    const std::vector<std::vector<std::string>> cases = {
        {"--threads"},
        {"--threads", "0"},
        {"--threads", "two"},
        {"--playouts", "-5"},
        {"--seconds", "-1"},
        {"--seconds", "nan"},
        {"--seconds", "1s"},
        {"--seed", "1.5"},
        {"--max-nodes", "10"},
        {"--colour", "black"},
        {"--threads", "99999999999"},
        {"-t"},
    };
    for (const auto& arguments : cases)
        EXPECT_FALSE(ParseGtpOptions(arguments).Error.empty()) << arguments[0];
}
