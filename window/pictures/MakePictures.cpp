// Makes the program's three pictures: a wood texture for the board and a black and a
// white stone, each stone shaded and drawn on a plain background colour that the bottom-left
// pixel carries, so that the window can draw the stones without it.
//
// Usage: veltane_pictures <folder>   writes board256.bmp, black256.bmp and white256.bmp there.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {
constexpr int Side = 256;

struct TRgb {
    double R = 0, G = 0, B = 0;
};

using TPicture = std::vector<TRgb>; // Side * Side, row 0 at the top

// A 24-bit BMP, rows stored bottom-up as the format wants.
bool WriteBmp(const std::filesystem::path& FileName, const TPicture& Picture) {
    const std::uint32_t rowBytes = Side * 3; // already a multiple of 4
    const std::uint32_t dataBytes = rowBytes * Side;
    std::vector<std::uint8_t> file(54 + dataBytes, 0);
    auto put16 = [&](std::size_t At, std::uint32_t V) {
        file[At] = static_cast<std::uint8_t>(V);
        file[At + 1] = static_cast<std::uint8_t>(V >> 8);
    };
    auto put32 = [&](std::size_t At, std::uint32_t V) {
        put16(At, V & 0xFFFF);
        put16(At + 2, V >> 16);
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, 54 + dataBytes);
    put32(10, 54);
    put32(14, 40);
    put32(18, Side);
    put32(22, Side);
    put16(26, 1);
    put16(28, 24);
    put32(34, dataBytes);
    put32(38, 3780); // 96 pixels per inch
    put32(42, 3780);
    auto channel = [](double V) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(V), 0L, 255L));
    };
    for (int y = 0; y < Side; ++y) {
        std::size_t at = 54 + static_cast<std::size_t>(Side - 1 - y) * rowBytes;
        for (int x = 0; x < Side; ++x) {
            const TRgb& c = Picture[static_cast<std::size_t>(y * Side + x)];
            file[at++] = channel(c.B);
            file[at++] = channel(c.G);
            file[at++] = channel(c.R);
        }
    }
    std::ofstream out(FileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

// Value noise on a lattice that repeats every Period cells, so the texture tiles.
double LatticeValue(int X, int Y, int Period) {
    X = ((X % Period) + Period) % Period;
    Y = ((Y % Period) + Period) % Period;
    std::uint32_t h =
        static_cast<std::uint32_t>(X) * 374761393u + static_cast<std::uint32_t>(Y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

double Noise(double X, double Y, int Period) {
    const int x0 = static_cast<int>(std::floor(X)), y0 = static_cast<int>(std::floor(Y));
    const double fx = X - x0, fy = Y - y0;
    const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const double top =
        LatticeValue(x0, y0, Period) * (1 - sx) + LatticeValue(x0 + 1, y0, Period) * sx;
    const double bottom =
        LatticeValue(x0, y0 + 1, Period) * (1 - sx) + LatticeValue(x0 + 1, y0 + 1, Period) * sx;
    return top * (1 - sy) + bottom * sy;
}

// Noise over cells of Side / Cells pixels, with finer octaves added.
double Turbulence(int X, int Y, int Cells) {
    double sum = 0, weight = 1, total = 0;
    for (int octave = 0; octave < 4; ++octave, Cells *= 2, weight *= 0.5) {
        const double scale = static_cast<double>(Cells) / Side;
        sum += weight * Noise(X * scale, Y * scale, Cells);
        total += weight;
    }
    return sum / total;
}

TRgb Mix(const TRgb& A, const TRgb& B, double T) {
    return {A.R + (B.R - A.R) * T, A.G + (B.G - A.G) * T, A.B + (B.B - A.B) * T};
}

// Light kaya with wavy darker growth rings running across and a fine grain.
TPicture Wood() {
    const TRgb light{232, 190, 122}, dark{178, 122, 62};
    TPicture picture(Side * Side);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const double wave = 18 * Turbulence(x, y, 4);
            const double rings = 0.5 + 0.5 * std::sin((y + wave) * 2 * std::numbers::pi * 9 / Side);
            const double grain = Turbulence(x, y, 32);
            const double t = 0.55 * std::pow(rings, 4) + 0.3 * (grain - 0.5) + 0.15;
            picture[static_cast<std::size_t>(y * Side + x)] =
                Mix(light, dark, std::clamp(t, 0.0, 1.0));
        }
    return picture;
}

// A lens-shaped stone lit from the upper left, on a plain background.
TPicture Stone(const TRgb& Shadow, const TRgb& Lit, double Shine, const TRgb& Background) {
    TPicture picture(Side * Side, Background);
    const double centre = (Side - 1) / 2.0, radius = Side / 2.0 - 1.5;
    const double lx = -0.45, ly = -0.55, lz = 0.70;
    const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            const double dx = (x - centre) / radius, dy = (y - centre) / radius;
            const double r2 = dx * dx + dy * dy;
            if (r2 > 1)
                continue;
            // A flattened dome: the normal tilts less than a sphere's.
            const double nz = std::sqrt(1 - r2) * 1.6 + 0.2;
            const double nl = std::sqrt(dx * dx + dy * dy + nz * nz);
            const double diffuse = std::max(0.0, (dx * lx + dy * ly + nz * lz) / (nl * ll));
            const double hx = lx / ll, hy = ly / ll, hz = lz / ll + 1;
            const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
            const double specular =
                std::pow(std::max(0.0, (dx * hx + dy * hy + nz * hz) / (nl * hl)), 40) * Shine;
            TRgb c = Mix(Shadow, Lit, diffuse);
            c = Mix(c, TRgb{255, 255, 255}, std::min(1.0, specular));
            picture[static_cast<std::size_t>(y * Side + x)] = c;
        }
    return picture;
}
} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    // Pure green appears in neither stone, so it can stand for "no stone here".
    const TRgb background{0, 255, 0};
    const bool written =
        WriteBmp(folder / "board256.bmp", Wood()) &&
        WriteBmp(folder / "black256.bmp", Stone({8, 8, 10}, {78, 78, 84}, 0.55, background)) &&
        WriteBmp(folder / "white256.bmp",
                 Stone({178, 176, 168}, {252, 251, 246}, 0.35, background));
    if (!written) {
        std::fprintf(stderr, "%s: cannot write the pictures in %s\n", argv[0],
                     folder.string().c_str());
        return 1;
    }
    return 0;
}
