#pragma once
// A GTP conversation written as a script: each line sent with the exact answer expected.

#include "gtp/UGtp.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct Exchange {
    std::string Line;
    std::string Response;
};

// Settings for a conversation that must not depend on the search: random moves from Seed.
inline TGtpSettings RandomSettings(std::uint64_t Seed) {
    TGtpSettings settings;
    settings.Random = true;
    settings.Seed = Seed;
    return settings;
}

inline void Converse(TGtpEngine& Engine, const std::vector<Exchange>& Script) {
    for (const Exchange& e : Script)
        EXPECT_EQ(Engine.Execute(e.Line), e.Response) << "after: " << e.Line;
}
