// Any bytes as a game record on each rectangular geometry, written out and read back.
#include "reliability/RecordScript.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string broken = RunRecordScript({Data, Size});
    if (!broken.empty()) {
        std::fprintf(stderr, "game record fault: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
