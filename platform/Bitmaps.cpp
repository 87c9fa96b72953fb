/*
 * Holds the loaded pictures and judges from a BMP's header whether its pixel data is all there.
 * BmpFileComplete reads the start of a file and hands it, with the size fstat reports, to
 * BmpPixelsComplete, which works on those bytes alone. Drawing code reaches a picture through
 * UsableBitmap, and the pointer it gets stays owned by Bitmaps.
 */
#include "platform/Bitmaps.h"

#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

std::array<std::unique_ptr<TBitmap>, 3> Bitmaps;

// Index must be 0 to 2, as nothing checks it here. The pointer is good only until that entry of
// Bitmaps is replaced.
const TBitmap* UsableBitmap(int Index) {
    const TBitmap* picture = Bitmaps[static_cast<std::size_t>(Index)].get();
    if (picture == nullptr || picture->Width() <= 0 || picture->Height() <= 0)
        return nullptr;
    return picture;
}

namespace {
// BMP headers hold little-endian numbers at fixed places.
std::uint32_t Read32(std::string_view Bytes, std::size_t At) {
    // The caller makes sure that At + 3 lies inside Bytes. Going through unsigned char keeps a
    // byte such as 0xFF from being sign-extended over the higher bytes.
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k)
        value |= static_cast<std::uint32_t>(static_cast<unsigned char>(Bytes[At + k])) << (8 * k);
    return value;
}
std::uint16_t Read16(std::string_view Bytes, std::size_t At) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(Bytes[At]) |
                                      static_cast<unsigned char>(Bytes[At + 1]) << 8);
}

constexpr std::size_t FileHeaderSize = 14;
constexpr std::uint32_t CoreHeaderSize = 12; // the oldest header, 16-bit sides
constexpr std::uint32_t InfoHeaderSize = 40; // and every later one, which starts like it
constexpr std::uint32_t Uncompressed = 0, BitFields = 3, AlphaBitFields = 6;
} // namespace

bool BmpPixelsComplete(std::string_view Header, std::uintmax_t FileSize) {
    // The 18 bytes cover the two numbers read next, at 10 and at 14.
    if (Header.size() < FileHeaderSize + 4 || Header.substr(0, 2) != "BM")
        return true;
    const std::uint32_t pixelsAt = Read32(Header, 10);
    const std::uint32_t infoSize = Read32(Header, FileHeaderSize);
    std::int64_t width = 0, height = 0;
    std::uint32_t bitsPerPixel = 0, compression = Uncompressed, imageSize = 0;
    if (infoSize == CoreHeaderSize && Header.size() >= FileHeaderSize + CoreHeaderSize) {
        width = Read16(Header, 18);
        height = Read16(Header, 20);
        bitsPerPixel = Read16(Header, 24);
    } else if (infoSize >= InfoHeaderSize && Header.size() >= FileHeaderSize + InfoHeaderSize) {
        width = static_cast<std::int32_t>(Read32(Header, 18));
        // Negative: rows from the top down.
        height = static_cast<std::int32_t>(Read32(Header, 22));
        // Held in 64 bits, so even the lowest 32-bit height can be negated.
        height = height < 0 ? -height : height;
        bitsPerPixel = Read16(Header, 28);
        compression = Read32(Header, 30);
        imageSize = Read32(Header, 34);
    } else {
        return true;
    }
    // Must come before the subtraction, which is unsigned and would wrap to a huge room.
    if (pixelsAt > FileSize)
        return false;
    const std::uintmax_t room = FileSize - pixelsAt;
    if (compression != Uncompressed && compression != BitFields && compression != AlphaBitFields)
        return imageSize <= room; // packed rows: only the declared size can be checked
    if (width <= 0 || height <= 0 || bitsPerPixel == 0 || bitsPerPixel > 32)
        return true;
    // Each row is padded to whole 32-bit words.
    const std::uintmax_t rowBytes =
        (static_cast<std::uintmax_t>(width) * bitsPerPixel + 31) / 32 * 4;
    // Dividing the room avoids a product that could overflow, and gives the same answer. A picture
    // 10 wide at 24 bits has rows of 32 bytes; with 5 rows, a room of 160 passes (160 / 5 = 32)
    // and 159 fails (31).
    return rowBytes <= room / static_cast<std::uintmax_t>(height);
}

bool BmpFileComplete(const std::filesystem::path& FileName) {
    // Never blocks: a named pipe under a picture's name is no picture.
    const int file = ::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file < 0)
        return false;
    struct stat info {};
    std::string header(138, '\0');
    // Stays -1 unless the file is regular, so one test after the close covers both failures.
    ssize_t got = -1;
    if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode))
        got = ::read(file, header.data(), header.size());
    ::close(file);
    if (got < 0)
        return false;
    // Cut to what was read, so that a short file's missing bytes are not taken for header zeros.
    header.resize(static_cast<std::size_t>(got));
    return BmpPixelsComplete(header, static_cast<std::uintmax_t>(info.st_size));
}
