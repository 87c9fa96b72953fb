// Quick self-play matches for measuring what a heuristic adds: the full player against one with
// a switch changed, colours alternating, each move a search of a fixed playout budget.
// Usage: perf_selfplay GEOMETRY SIZE GAMES PLAYOUTS VARIANT [PARALLEL]
//   VARIANT: norave, nopriors, nocapture, nopatterns, noselfatari, explore=C, quarter, random
// Prints one line: variant, games, the full player's wins, its rate and 95 % interval.
#include "shapes/UKinds.h"
#include "player/UPlayer.h"
#include "player/UPlayout.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {
struct TContender {
    TPlayerOptions Options;
    std::int64_t Playouts = 1000;
    bool Random = false; // plays a uniformly random legal move, never passes while it can play
};

// Whether the full player (playing Black when FullIsBlack) wins one game.
bool PlayGame(TKind Kind, const TBoardSize& Size, const TContender& Full, const TContender& Other,
              bool FullIsBlack, std::uint64_t Seed) {
    auto board = NewBoardOfKind(Kind, Size);
    board->NewGame(TStone::Black);
    TPlayer player(*board);
    const std::int32_t n = board->PointCount;
    TRandom random(Seed);
    std::vector<TStone> colours(static_cast<std::size_t>(n)), previous;
    std::int32_t passes = 0;
    TStone toMove = TStone::Black;
    std::vector<float> ownership;
    for (std::int32_t move = 0; move < 3 * n && passes < 2; ++move) {
        const bool fullMoves = (toMove == TStone::Black) == FullIsBlack;
        const TContender& side = fullMoves ? Full : Other;
        player.Options = side.Options;
        player.SetPosition(colours, previous, toMove, passes > 0);
        std::int32_t choice = NoPoint;
        if (side.Random) {
            std::vector<std::int32_t> legal;
            for (std::int32_t p = 0; p < n; ++p)
                if (board->Refusal(p, true) == TRefusal::None)
                    legal.push_back(p);
            if (!legal.empty())
                choice = legal[random.Below(static_cast<std::uint32_t>(legal.size()))];
        } else {
            TSearchLimits limits;
            limits.Playouts = side.Playouts;
            limits.Seed = Seed * 1000 + static_cast<std::uint64_t>(move);
            const TSearchResult r = player.Search(limits);
            if (fullMoves)
                ownership = r.Ownership;
            if (r.Move == ResignMove)
                return !fullMoves;
            choice = r.Move;
        }
        if (choice == NoPoint) {
            ++passes;
            previous.clear(); // a pass lifts the repetition ban
            board->Pass();
        } else {
            passes = 0;
            previous = colours;
            if (!board->PlayStone(choice, true)) {
                std::fprintf(stderr, "illegal move %d\n", choice);
                std::exit(2);
            }
            const auto& c = board->Position().Colours;
            colours.assign(c.begin(), c.begin() + n);
        }
        toMove = Opponent(toMove);
    }
    // The full player's last view of the board decides what is dead.
    player.Options = Full.Options;
    player.SetPosition(colours, {}, toMove);
    TSearchLimits limits;
    limits.Playouts = 2000;
    const double score = player.AreaScore(player.DeadStones(player.Search(limits).Ownership));
    return FullIsBlack ? score > 0 : score < 0;
}

bool MakeVariant(const std::string& Name, TContender& Other) {
    if (Name == "norave")
        Other.Options.Rave = false;
    else if (Name == "nopriors")
        Other.Options.Priors = false;
    else if (Name == "nocapture")
        Other.Options.CaptureEscape = false;
    else if (Name == "nopatterns")
        Other.Options.Patterns = false;
    else if (Name == "noselfatari")
        Other.Options.SelfAtari = false;
    else if (Name.rfind("explore=", 0) == 0)
        Other.Options.Exploration = std::atof(Name.c_str() + 8);
    else if (Name == "quarter")
        Other.Playouts /= 4;
    else if (Name == "random")
        Other.Random = true;
    else
        return false;
    return true;
}
} // namespace

int main(int argc, char** argv) {
    TKind kind;
    if (argc < 6 || !KindOfName(argv[1], kind)) {
        std::fprintf(stderr,
                     "usage: perf_selfplay GEOMETRY SIZE GAMES PLAYOUTS VARIANT [PARALLEL]\n");
        return 1;
    }
    TBoardSize size;
    size.Width = size.Height = size.Size = std::atoi(argv[2]);
    size.Cut = std::max(1, size.Width / 4);
    const int games = std::atoi(argv[3]);
    TContender full, other;
    full.Playouts = other.Playouts = std::atoll(argv[4]);
    if (!ValidSize(kind, size) || games <= 0 || full.Playouts <= 0 ||
        !MakeVariant(argv[5], other)) {
        std::fprintf(stderr, "bad size, game count, budget or variant\n");
        return 1;
    }
    const int parallel = argc > 6 ? std::atoi(argv[6]) : 6;
    std::atomic<int> next{0}, wins{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < std::max(1, parallel); ++t)
        workers.emplace_back([&] {
            for (int g = next++; g < games; g = next++)
                wins += PlayGame(kind, size, full, other, g % 2 == 0,
                                 static_cast<std::uint64_t>(g + 1));
        });
    for (auto& w : workers)
        w.join();
    const double p = static_cast<double>(wins) / games;
    // Wilson score interval, 95 %.
    const double z = 1.96, d = 1 + z * z / games;
    const double centre = (p + z * z / (2 * games)) / d;
    const double half = z * std::sqrt(p * (1 - p) / games + z * z / (4.0 * games * games)) / d;
    std::printf(
        "%s %s %d games, %lld playouts: full player wins %d (%.0f %%, 95 %% %.0f-%.0f %%)\n",
        argv[1], argv[5], games, static_cast<long long>(full.Playouts), wins.load(), 100 * p,
        100 * (centre - half), 100 * (centre + half));
    return 0;
}
