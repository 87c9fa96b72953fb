// Any bytes as a geometry choice and the texts of the size fields, through the session.
#include "reliability/SizeScript.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string broken = RunSizeScript({Data, Size});
    if (!broken.empty()) {
        std::fprintf(stderr, "size text fault: %s\n", broken.c_str());
        std::abort();
    }
    return 0;
}
