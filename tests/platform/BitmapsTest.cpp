// The check that a BMP file holds all the pixel data its header declares.
#include "platform/Bitmaps.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

namespace {
namespace fs = std::filesystem;

void Put32(std::string& Bytes, std::uint32_t Value) {
    for (int k = 0; k < 4; ++k)
        Bytes += static_cast<char>(Value >> (8 * k));
}
void Put16(std::string& Bytes, std::uint16_t Value) {
    Bytes += static_cast<char>(Value);
    Bytes += static_cast<char>(Value >> 8);
}

// A file header and an info header (40 bytes) of these numbers, without pixels.
std::string InfoHeader(std::int32_t Width, std::int32_t Height, std::uint16_t Bits,
                       std::uint32_t Compression = 0, std::uint32_t ImageSize = 0,
                       std::uint32_t PixelsAt = 54) {
    std::string b = "BM";
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, PixelsAt);
    Put32(b, 40);
    Put32(b, static_cast<std::uint32_t>(Width));
    Put32(b, static_cast<std::uint32_t>(Height));
    Put16(b, 1);
    Put16(b, Bits);
    Put32(b, Compression);
    Put32(b, ImageSize);
    b += std::string(16, '\0');
    return b;
}

// The oldest header: 12 bytes with 16-bit sides.
std::string CoreHeader(std::uint16_t Width, std::uint16_t Height, std::uint16_t Bits) {
    std::string b = "BM";
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, 26);
    Put32(b, 12);
    Put16(b, Width);
    Put16(b, Height);
    Put16(b, 1);
    Put16(b, Bits);
    return b;
}

TEST(BmpCheck, DeclaredPixelsMustFitInTheFile) {
    const struct {
        std::string Name;
        std::string Header;
        std::uintmax_t FileSize;
        bool Complete;
    } cases[] = {
        {"2 x 2 of 24 bits, rows padded to 8 bytes", InfoHeader(2, 2, 24), 54 + 16, true},
        {"the same one byte short", InfoHeader(2, 2, 24), 54 + 15, false},
        {"rows from the top", InfoHeader(2, -2, 24), 54 + 16, true},
        {"rows from the top, short", InfoHeader(2, -2, 24), 54 + 15, false},
        {"1 bit, 33 wide: two words a row", InfoHeader(33, 3, 1), 54 + 24, true},
        {"1 bit, 33 wide, short", InfoHeader(33, 3, 1), 54 + 23, false},
        {"32 bits with bit fields", InfoHeader(3, 3, 32, 3), 54 + 36, true},
        {"32 bits with bit fields, short", InfoHeader(3, 3, 32, 3), 54 + 35, false},
        {"the oldest header", CoreHeader(2, 2, 24), 26 + 16, true},
        {"the oldest header, short", CoreHeader(2, 2, 24), 26 + 15, false},
        {"run-length packed, declared size there", InfoHeader(8, 8, 8, 1, 100), 54 + 100, true},
        {"run-length packed, declared size missing", InfoHeader(8, 8, 8, 1, 100), 54 + 99, false},
        {"run-length packed, no size declared", InfoHeader(8, 8, 8, 1, 0), 54, true},
        {"pixels said to start past the end", InfoHeader(1, 1, 24, 0, 0, 5000), 4000, false},
        {"sides so large their product overflows", InfoHeader(0x7FFFFFFF, 0x7FFFFFFF, 32),
         ~std::uintmax_t(0) / 2, false},
        {"the lowest height there is", InfoHeader(1, INT32_MIN, 24), 1000, false},
        {"not a BMP: left to the toolkit", "GIF89a", 6, true},
        {"a header of unknown size: left to the toolkit",
         InfoHeader(2, 2, 24).replace(14, 1, "\x14"), 54, true},
        {"no width: left to the toolkit", InfoHeader(0, 2, 24), 54, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BmpPixelsComplete(c.Header, c.FileSize), c.Complete) << c.Name;
}

// A header cut anywhere is left to the toolkit, which refuses it, and is read no further than
// it goes (each cut is a heap block of its own, so the sanitizer sees any read past it).
TEST(BmpCheck, CutHeadersAreLeftToTheToolkit) {
    const std::string header = InfoHeader(2, 2, 24);
    for (std::size_t length = 0; length <= header.size(); ++length) {
        const std::vector<char> cut(header.begin(), header.begin() + length);
        EXPECT_TRUE(BmpPixelsComplete(std::string_view(cut.data(), cut.size()), 70)) << length;
    }
}

TEST(BmpCheck, FilesAreCheckedOnDisk) {
    const fs::path folder =
        fs::temp_directory_path() / ("veltane-bmp-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string whole = InfoHeader(2, 2, 24) + std::string(16, '\x40');
    std::ofstream(folder / "whole.bmp", std::ios::binary) << whole;
    std::ofstream(folder / "cut.bmp", std::ios::binary) << whole.substr(0, 60);
    ASSERT_EQ(::mkfifo((folder / "pipe.bmp").c_str(), 0644), 0);
    EXPECT_TRUE(BmpFileComplete(folder / "whole.bmp"));
    EXPECT_FALSE(BmpFileComplete(folder / "cut.bmp"));
    EXPECT_FALSE(BmpFileComplete(folder / "pipe.bmp")); // at once, without blocking
    EXPECT_FALSE(BmpFileComplete(folder / "missing.bmp"));
    EXPECT_FALSE(BmpFileComplete(folder));
    fs::remove_all(folder);
}

} // namespace
