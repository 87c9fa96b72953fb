#include "player/UPlayer.h"

#include "engine/UBoard.h"
#include "engine/UFloods.h"
#include "player/ULadder.h"
#include "player/UPatterns.h"
#include "player/UPlayout.h"
#include "player/UTree.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <unordered_set>

namespace {
using TClock = std::chrono::steady_clock;

// Prior statistics, in visits and half-point wins: an even start, then what the move does.
constexpr std::int32_t EvenVisits = 10, EvenWins = 10;
constexpr std::int32_t TacticVisits = 20, TacticWins = 40; // captures and escapes
constexpr std::int32_t BadVisits = 20;                     // self-atari: all losses
constexpr std::int32_t ShapeVisits = 10, ShapeWins = 20;
constexpr std::int32_t PassVisits = 10, PassWins = 2;
// Dynamic komi: a search whose win rate ends outside the band moves the next search's komi
// against the side ahead, a point and DynamicSteps more per unit of win rate beyond it, so
// that a one-sided game is still played for the points that decide it.
constexpr double DynamicLow = 0.45, DynamicHigh = 0.55, DynamicSteps = 8;
constexpr std::int64_t DynamicPlayouts = 500; // fewer say too little
// The komi moves at most an eighth of the board's points from the game's.
constexpr double DynamicShare = 1.0 / 8;

// Near the last move, by graph distance 1, 2, 3.
constexpr std::array<std::int32_t, 4> NearVisits = {0, 8, 8, 4};
// The learned gammas' share: a move's log gamma less the mean of its position's moves, as a
// win rate through the logistic curve of that slope, at this many visits.
constexpr std::int32_t GammaVisits = 40;
constexpr double GammaSlope = 0.5;
// On a board of LargeBoard points or more a gentler slope: the many far moves there pull the
// mean down, and at the small boards' slope every move near the fighting would start with
// nearly all wins (docs/matches.md, "The gammas' slope on large boards").
constexpr std::int32_t LargeBoard = 200;
constexpr double LargeBoardGammaSlope = 0.35;
// A move with no stone within two steps, by its line from the edge (TGraph::Line): the first
// line gains nothing there, the second little, the third and fourth take the corners and
// sides.
struct TLinePrior {
    std::int32_t Visits = 0, Wins = 0;
};
constexpr std::array<TLinePrior, 5> LinePriors = {{{0, 0}, {20, 0}, {10, 4}, {10, 20}, {10, 16}}};

// What every search thread reads, and the counters they share.
struct TShared {
    const TGraph& Graph;
    const TPlayoutBoard& Root;
    const TPlayerOptions& Options;
    TTree& Tree;
    double Komi; // against the area count of the playouts
    // Under the territory count each stone of the tree costs its player a point.
    bool ChargeStones = false;
    std::int64_t Budget;
    double Seconds;
    const std::atomic<bool>* Stop;
    TClock::time_point Start;
    std::int32_t ExpandAt;
    // Root moves the game's repetition rule forbids beyond the position two moves back
    // (positional superko): the tree never offers them.
    const std::vector<std::int32_t>* RootRefused = nullptr;
    std::atomic<std::int64_t> Started{0};
    std::atomic<bool> Finished{false};

    TShared(const TGraph& Graph, const TPlayoutBoard& Root, const TPlayerOptions& Options,
            TTree& Tree)
        : Graph(Graph), Root(Root), Options(Options), Tree(Tree) {}

    double Elapsed() const { return std::chrono::duration<double>(TClock::now() - Start).count(); }
};

double Mean(std::int32_t Wins, std::int32_t Visits) {
    return Visits > 0 ? 0.5 * Wins / Visits : 0.5;
}

// The win rate of a node's real playouts, without its prior; the prior's mean before any.
double RealMean(const TNode& Node) {
    const std::int32_t visits = Relaxed::Load(Node.Visits) - Node.PriorVisits;
    return visits > 0 ? Mean(Relaxed::Load(Node.Wins) - Node.PriorWins, visits)
                      : Mean(Node.PriorWins, Node.PriorVisits);
}

TPlayoutOptions PlayoutOptionsOf(const TPlayerOptions& Options) {
    TPlayoutOptions playouts;
    playouts.CaptureEscape = Options.CaptureEscape;
    playouts.Patterns = Options.Patterns;
    playouts.EdgeShapes = Options.EdgeShapes;
    playouts.SelfAtari = Options.SelfAtari;
    playouts.GoodSelfAtari = Options.GoodSelfAtari;
    playouts.SwapSelfAtari = Options.SwapSelfAtari;
    playouts.Ladders = Options.Ladders;
    playouts.Gammas = Options.GammaPlayouts;
    playouts.SampledGammas = Options.SampledGammas;
    playouts.Races = Options.Races;
    return playouts;
}

// One search thread: its own board, policy, generator and tallies.
class TWorker {
public:
    TWorker(TShared& Shared, std::uint64_t Seed)
        : Shared(Shared), Board(Shared.Root),
          Policy(Shared.Graph, PlayoutOptionsOf(Shared.Options)), Random(Seed) {
        const auto n = static_cast<std::size_t>(Shared.Graph.PointCount);
        FirstPlayer.resize(n);
        BlackOwns.assign(n, 0);
        WhiteOwns.assign(n, 0);
        Distance.assign(n, 0);
        BeforeDistance.assign(n, 0);
        DistanceMark.assign(n, 0);
        BeforeMark.assign(n, 0);
    }

    // Expands Node for the position on Board; false when another thread does it or the pool
    // is full.
    bool Expand(TNode& Node, const TPlayoutBoard& Position);
    // One descent, playout and update; false once the search is to end.
    bool Step();
    void Run(const std::function<void()>& Report, double Every);

    // Written by its own thread only; read by the one that reports progress.
    std::atomic<std::int64_t> Playouts{0};
    std::atomic<std::int64_t> ScoreSum{0}; // Black's area less White's, over the playouts
    std::vector<std::int32_t> BlackOwns, WhiteOwns;

private:
    TNode& Select(TNode& Node, TNode* Children);
    // Relative: the move's log gamma less the mean of the position's moves.
    void Priors(TNode& Child, const TPlayoutBoard& Position, double Relative);
    // The log gammas of Points (NoPoint, the pass, left 0) into Relative, less their mean.
    void RelativeGammas(const TPlayoutBoard& Position, const std::vector<std::int32_t>& Points);
    void MarkDistances(const TPlayoutBoard& Position);
    // Graph distances from Start up to GammaDistance into Into, marked with the current Mark.
    void MarkFrom(std::int32_t Start, std::vector<std::uint8_t>& Into,
                  std::vector<std::uint32_t>& Marks);
    TLinePrior LinePrior(std::int32_t P, const TPlayoutBoard& Position) const;
    // Score: the playout's area count; Charged: White's stones in the tree less Black's.
    void Update(std::int32_t Score, std::int32_t Charged);
    bool Over();

    TShared& Shared;
    TPlayoutBoard Board;
    TPlayoutPolicy Policy;
    TRandom Random;
    std::vector<TStone> FirstPlayer;
    std::vector<TNode*> Path;
    std::vector<std::int32_t> Moves;
    std::vector<std::uint8_t> Distance, BeforeDistance;
    std::vector<std::uint32_t> DistanceMark, BeforeMark;
    std::vector<double> Relative;
    std::uint32_t Mark = 0;
};

void TWorker::MarkDistances(const TPlayoutBoard& Position) {
    if (++Mark == 0) {
        std::fill(DistanceMark.begin(), DistanceMark.end(), 0);
        std::fill(BeforeMark.begin(), BeforeMark.end(), 0);
        Mark = 1;
    }
    MarkFrom(Position.LastMove(), Distance, DistanceMark);
    MarkFrom(Position.MoveBefore(), BeforeDistance, BeforeMark);
}

void TWorker::MarkFrom(std::int32_t Start, std::vector<std::uint8_t>& Into,
                       std::vector<std::uint32_t>& Marks) {
    if (Start == NoPoint)
        return;
    Moves.assign(1, Start);
    Marks[static_cast<std::size_t>(Start)] = Mark;
    Into[static_cast<std::size_t>(Start)] = 0;
    for (std::size_t next = 0; next < Moves.size(); ++next) {
        const auto p = static_cast<std::size_t>(Moves[next]);
        if (Into[p] >= GammaDistance)
            continue;
        for (std::int32_t k = 0; k < Shared.Graph.NeighbourCount[p]; ++k) {
            const auto m =
                static_cast<std::size_t>(Shared.Graph.Neighbours[p][static_cast<std::size_t>(k)]);
            if (Marks[m] == Mark)
                continue;
            Marks[m] = Mark;
            Into[m] = static_cast<std::uint8_t>(Into[p] + 1);
            Moves.push_back(static_cast<std::int32_t>(m));
        }
    }
}

void TWorker::RelativeGammas(const TPlayoutBoard& Position,
                             const std::vector<std::int32_t>& Points) {
    Relative.assign(Points.size(), 0);
    if (!Shared.Options.Gammas || !Shared.Options.Priors)
        return;
    // A point without a pattern ring has an unknown pattern, not a poor one.
    const double unringed = MeanPatternGamma(Position, Points);
    double sum = 0;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < Points.size(); ++i) {
        const std::int32_t p = Points[i];
        if (p == NoPoint)
            continue;
        TMoveFeatures features = TacticalFeatures(Position, p);
        const auto at = static_cast<std::size_t>(p);
        if (DistanceMark[at] == Mark && Distance[at] > 0)
            features.LastDistance = Distance[at];
        if (BeforeMark[at] == Mark && BeforeDistance[at] > 0)
            features.BeforeDistance = BeforeDistance[at];
        Relative[i] = std::log(MoveGamma(Position, p, features, unringed));
        sum += Relative[i];
        ++counted;
    }
    const double mean = counted > 0 ? sum / static_cast<double>(counted) : 0;
    for (std::size_t i = 0; i < Points.size(); ++i)
        if (Points[i] != NoPoint)
            Relative[i] -= mean;
}

TLinePrior TWorker::LinePrior(std::int32_t P, const TPlayoutBoard& Position) const {
    const TGraph& graph = Shared.Graph;
    const std::uint8_t line = graph.Line[static_cast<std::size_t>(P)];
    if (line == 0 || line >= LinePriors.size())
        return {};
    const auto at = static_cast<std::size_t>(P);
    for (std::int32_t k = 0; k < graph.NeighbourCount[at]; ++k) {
        const std::int32_t m = graph.Neighbours[at][static_cast<std::size_t>(k)];
        if (Position.Colour(m) != TStone::Empty)
            return {};
        const auto mAt = static_cast<std::size_t>(m);
        for (std::int32_t j = 0; j < graph.NeighbourCount[mAt]; ++j)
            if (Position.Colour(graph.Neighbours[mAt][static_cast<std::size_t>(j)]) !=
                TStone::Empty)
                return {};
    }
    return LinePriors[line];
}

void TWorker::Priors(TNode& Child, const TPlayoutBoard& Position, double Relative) {
    std::int32_t visits = EvenVisits, wins = EvenWins;
    const std::int32_t p = Child.Move;
    if (p == NoPoint) {
        visits = PassVisits;
        wins = PassWins;
    } else if (Shared.Options.Priors) {
        const TStone mover = Position.ToMove();
        bool capture = false, atari = false;
        std::int32_t escape = NoPoint;
        const auto& links = Shared.Graph.Neighbours[static_cast<std::size_t>(p)];
        for (std::int32_t k = 0; k < Shared.Graph.NeighbourCount[static_cast<std::size_t>(p)];
             ++k) {
            const std::int32_t m = links[static_cast<std::size_t>(k)];
            const TStone c = Position.Colour(m);
            if (c == Opponent(mover) && Position.InAtari(m))
                capture = true;
            else if (c == mover && Position.InAtari(m))
                escape = m;
            else if (c == Opponent(mover) && Position.Liberties(m, 3) == 2)
                atari = true;
        }
        std::int32_t size = 0;
        const std::int32_t liberties = Position.LibertiesAfter(p, 3, size);
        // Running out into a ladder only loses more stones.
        const bool runs =
            escape != NoPoint && liberties >= 2 &&
            (liberties >= 3 || capture || !Shared.Options.Ladders || !Laddered(Position, escape));
        const bool caught = Shared.Options.Ladders && !capture && atari && liberties >= 2 &&
                            LadderAtari(Position, p);
        if (capture || runs || caught) {
            visits += TacticVisits;
            wins += TacticWins;
        }
        if ((liberties < 2 || (escape != NoPoint && !runs)) && !capture)
            visits += BadVisits;
        if (Shared.Options.Gammas) {
            const double slope =
                Shared.Graph.PointCount >= LargeBoard ? LargeBoardGammaSlope : GammaSlope;
            const double rate = 1 / (1 + std::exp(-slope * Relative));
            visits += GammaVisits;
            wins += static_cast<std::int32_t>(std::lround(2 * GammaVisits * rate));
        } else {
            const auto at = static_cast<std::size_t>(p);
            if (DistanceMark[at] == Mark && Distance[at] < NearVisits.size()) {
                const std::int32_t near = NearVisits[Distance[at]];
                visits += near;
                wins += 2 * near;
            }
            if (Shared.Graph.HasRing(p) && GoodShape(Position, p)) {
                visits += ShapeVisits;
                wins += ShapeWins;
            }
        }
        if (Shared.Options.LinePrior) {
            const TLinePrior line = LinePrior(p, Position);
            visits += line.Visits;
            wins += line.Wins;
        }
    }
    Child.Visits = visits;
    Child.Wins = wins;
    Child.PriorVisits = static_cast<std::int16_t>(visits);
    Child.PriorWins = static_cast<std::int16_t>(wins);
}

bool TWorker::Expand(TNode& Node, const TPlayoutBoard& Position) {
    std::vector<std::int32_t> moves;
    const std::int32_t n = Shared.Graph.PointCount;
    const bool root = &Node == &Shared.Tree.Root();
    for (std::int32_t p = 0; p < n; ++p)
        if (Position.IsLegal(p) && !Position.IsEyeOf(p, Position.ToMove()) &&
            !(root && std::find(Shared.RootRefused->begin(), Shared.RootRefused->end(), p) !=
                          Shared.RootRefused->end()))
            moves.push_back(p);
    moves.push_back(NoPoint);
    const auto count = static_cast<std::int32_t>(moves.size());
    const std::int32_t first = Shared.Tree.Expand(Node, count);
    if (first < 0)
        return false;
    MarkDistances(Position);
    RelativeGammas(Position, moves);
    for (std::int32_t i = 0; i < count; ++i) {
        TNode& child = Shared.Tree.At(first + i);
        child.Move = moves[static_cast<std::size_t>(i)];
        Priors(child, Position, Relative[static_cast<std::size_t>(i)]);
    }
    Node.ChildCount = static_cast<std::int16_t>(count);
    Shared.Tree.Publish(Node, first);
    return true;
}

TNode& TWorker::Select(TNode& Node, TNode* Children) {
    const TPlayerOptions& options = Shared.Options;
    const double logParent = std::log(std::max(1, Relaxed::Load(Node.Visits)));
    TNode* best = Children;
    double bestValue = -1e300;
    for (std::int32_t i = 0; i < Node.ChildCount; ++i) {
        TNode& c = Children[i];
        const std::int32_t n = Relaxed::Load(c.Visits);
        double value = Mean(Relaxed::Load(c.Wins), n);
        if (options.Rave && c.Move != NoPoint) {
            // Silver's schedule: AMAF counts most while the real visits are few.
            const double amaf = Relaxed::Load(c.AmafVisits);
            if (amaf > 0) {
                const double beta = amaf / (n + amaf + 4.0 * options.RaveBias * n * amaf);
                value = (1 - beta) * value + beta * (0.5 * Relaxed::Load(c.AmafWins) / amaf);
            }
        }
        if (options.Exploration > 0)
            value += options.Exploration * std::sqrt(logParent / std::max(1, n));
        if (value > bestValue) {
            bestValue = value;
            best = &c;
        }
    }
    return *best;
}

bool TWorker::Over() {
    if (Shared.Finished.load(std::memory_order_relaxed))
        return true;
    bool over = (Shared.Stop != nullptr && Shared.Stop->load(std::memory_order_relaxed)) ||
                (Shared.Budget > 0 &&
                 Shared.Started.fetch_add(1, std::memory_order_relaxed) >= Shared.Budget) ||
                (Shared.Seconds > 0 && Playouts.load(std::memory_order_relaxed) % 8 == 0 &&
                 Shared.Elapsed() >= Shared.Seconds);
    if (over)
        Shared.Finished.store(true, std::memory_order_relaxed);
    return over;
}

bool TWorker::Step() {
    if (Over())
        return false;
    Board = Shared.Root;
    std::fill(FirstPlayer.begin(), FirstPlayer.end(), TStone::Empty);
    TNode* node = &Shared.Tree.Root();
    Path.assign(1, node);
    Relaxed::Add(node->Visits, 1);
    std::int32_t charged = 0;
    for (;;) {
        TNode* children = Shared.Tree.Children(*node);
        if (children == nullptr) {
            if (Relaxed::Load(node->Visits) - node->PriorVisits < Shared.ExpandAt ||
                !Expand(*node, Board))
                break;
            children = Shared.Tree.Children(*node);
        }
        // The visit counts at once, as a loss until the result comes: a virtual loss.
        node = &Select(*node, children);
        Relaxed::Add(node->Visits, 1);
        Path.push_back(node);
        if (node->Move == NoPoint) {
            Board.Pass();
        } else {
            FirstPlayer[static_cast<std::size_t>(node->Move)] = Board.ToMove();
            if (Shared.ChargeStones)
                charged += Board.ToMove() == TStone::White ? 1 : -1;
            Board.Play(node->Move);
        }
    }
    const std::int32_t score = Policy.PlayOut(Board, Random, FirstPlayer);
    // The playout's own stones go uncharged: they fill territory as no player would.
    Update(score, charged);
    ScoreSum.store(ScoreSum.load(std::memory_order_relaxed) + score, std::memory_order_relaxed);
    Playouts.store(Playouts.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return true;
}

void TWorker::Update(std::int32_t Score, std::int32_t Charged) {
    const double margin = Score + Charged - Shared.Komi;
    const std::int32_t blackWins = margin > 0 ? 2 : margin < 0 ? 0 : 1;
    const auto winsOf = [&](TStone Side) {
        return Side == TStone::Black ? blackWins : 2 - blackWins;
    };
    TStone toMove = Shared.Root.ToMove();
    for (TNode* node : Path) {
        if (node != Path.front()) {
            Relaxed::Add(node->Wins, winsOf(toMove)); // the side that played the node's move
            toMove = Opponent(toMove);
        }
        // Every child whose move the side to move here played first later in the game.
        TNode* children = Shared.Tree.Children(*node);
        if (children == nullptr || !Shared.Options.Rave)
            continue;
        const std::int32_t wins = winsOf(toMove);
        for (std::int32_t i = 0; i < node->ChildCount; ++i) {
            TNode& c = children[i];
            if (c.Move == NoPoint || FirstPlayer[static_cast<std::size_t>(c.Move)] != toMove)
                continue;
            // Plain stores: a lost update among threads costs nothing worth a locked add.
            Relaxed::Store(c.AmafVisits, Relaxed::Load(c.AmafVisits) + 1);
            Relaxed::Store(c.AmafWins, Relaxed::Load(c.AmafWins) + wins);
        }
    }
    for (std::int32_t p = 0; p < Shared.Graph.PointCount; ++p) {
        const TStone owner = Board.Owner(p);
        BlackOwns[static_cast<std::size_t>(p)] += owner == TStone::Black;
        WhiteOwns[static_cast<std::size_t>(p)] += owner == TStone::White;
    }
}

void TWorker::Run(const std::function<void()>& Report, double Every) {
    double reported = 0;
    while (Step())
        if (Report && Playouts.load(std::memory_order_relaxed) % 16 == 0 &&
            Shared.Elapsed() - reported >= Every) {
            reported = Shared.Elapsed();
            Report();
        }
}

// The root child with the most real visits; nullptr without children.
const TNode* BestChild(TTree& Tree) {
    TNode& root = Tree.Root();
    const TNode* children = Tree.Children(root);
    if (children == nullptr)
        return nullptr;
    const TNode* best = nullptr;
    std::int32_t most = -1;
    for (std::int32_t i = 0; i < root.ChildCount; ++i) {
        const TNode& c = children[i];
        const std::int32_t real = Relaxed::Load(c.Visits) - c.PriorVisits;
        if (real > most) {
            most = real;
            best = &c;
        }
    }
    return best;
}
std::int32_t RealVisits(const TNode& Node) {
    return Relaxed::Load(Node.Visits) - Node.PriorVisits;
}

// The line from Node on: Node's move, then each time the most visited child's, the first of
// equals, as BestChild chooses; a child no real playout went through ends it.
std::vector<std::int32_t> ExpectedLine(TTree& Tree, const TNode& Node) {
    std::vector<std::int32_t> line = {Node.Move};
    const TNode* node = &Node;
    while (static_cast<std::int32_t>(line.size()) < MaxLineLength) {
        const TNode* children = Tree.Children(const_cast<TNode&>(*node));
        if (children == nullptr)
            break;
        const TNode* best = nullptr;
        std::int32_t most = 0;
        for (std::int32_t i = 0; i < node->ChildCount; ++i)
            if (RealVisits(children[i]) > most) {
                most = RealVisits(children[i]);
                best = &children[i];
            }
        if (best == nullptr)
            break;
        line.push_back(best->Move);
        node = best;
    }
    return line;
}

// The root's children with real playouts, most visited first, ties in child order so that the
// first is BestChild; BestChild itself even without playouts.
std::vector<TCandidate> Candidates(TTree& Tree) {
    std::vector<TCandidate> found;
    TNode& root = Tree.Root();
    const TNode* children = Tree.Children(root);
    const TNode* best = BestChild(Tree);
    if (children == nullptr || best == nullptr)
        return found;
    std::vector<std::pair<std::int32_t, const TNode*>> visited;
    for (std::int32_t i = 0; i < root.ChildCount; ++i) {
        const std::int32_t real = RealVisits(children[i]);
        if (real > 0 || &children[i] == best)
            visited.emplace_back(real, &children[i]);
    }
    std::stable_sort(visited.begin(), visited.end(),
                     [](const auto& A, const auto& B) { return A.first > B.first; });
    for (const auto& [real, node] : visited)
        found.push_back({node->Move, real, RealMean(*node), ExpectedLine(Tree, *node)});
    return found;
}

// Copies Source's subtree into To, a fresh tree, with Source as the root; what does not fit in
// To's pool stays unexpanded.
void CopySubtree(TTree& From, const TNode& Source, TTree& To) {
    const auto copy = [](const TNode& Node, TNode& Into) {
        Into = Node;
        Into.FirstChild = -1;
        Into.ChildCount = 0;
        Into.Expanding = 0;
    };
    copy(Source, To.Root());
    std::vector<std::pair<const TNode*, std::int32_t>> queue = {{&Source, 0}};
    for (std::size_t next = 0; next < queue.size(); ++next) {
        const auto [source, into] = queue[next];
        const TNode* children = From.Children(const_cast<TNode&>(*source));
        if (children == nullptr)
            continue;
        const std::int32_t first = To.Allocate(source->ChildCount);
        if (first < 0)
            continue;
        for (std::int32_t i = 0; i < source->ChildCount; ++i) {
            copy(children[i], To.At(first + i));
            queue.emplace_back(&children[i], first + i);
        }
        TNode& target = To.At(into);
        target.ChildCount = source->ChildCount;
        target.Expanding = 1;
        To.Publish(target, first);
    }
}

// The child of Node that played Move (NoPoint for a pass), or nullptr.
const TNode* ChildWith(TTree& Tree, const TNode& Node, std::int32_t Move) {
    const TNode* children = Tree.Children(const_cast<TNode&>(Node));
    for (std::int32_t i = 0; children != nullptr && i < Node.ChildCount; ++i)
        if (children[i].Move == Move)
            return &children[i];
    return nullptr;
}
} // namespace

// The last search's tree and the position it was searched on.
struct TPlayer::TKeptTree {
    std::unique_ptr<TTree> Tree;
    std::vector<TStone> Stones, Previous;
    TStone Mover = TStone::Black;
    double Komi = 0;
    TCountRule Count = TCountRule::Area;
};

TPlayer::TPlayer(const TBoard& Board)
    : Points(std::make_unique<TGraph>(Board)),
      Stones(static_cast<std::size_t>(Board.PointCount), TStone::Empty) {}

TPlayer::~TPlayer() = default;

std::vector<std::int32_t> SuperkoRefusals(const TBoard& Board, TStone Mover) {
    // Only a stone whose position's hash some earlier position has can bring one back. A stone
    // that takes no enemy group in atari captures nothing, so its hash is known at once; the
    // board is asked about the few others. Asking about every point costs the points times
    // the history.
    const TPosition& now = Board.Position();
    const auto n = static_cast<std::size_t>(Board.PointCount);
    const auto colour = [&](std::int32_t P) { return now.Colours[static_cast<std::size_t>(P)]; };
    const TStone enemy = Opponent(Mover);
    std::unordered_set<std::uint64_t> earlier;
    for (std::int32_t i = 0; i <= Board.Current; ++i)
        earlier.insert(Board.History[static_cast<std::size_t>(i)]->Hash);
    // Each enemy group's liberties, counted once.
    std::vector<std::int32_t> group(n, -1), counted(n, -1), liberties, stack;
    for (std::int32_t start = 0; start < Board.PointCount; ++start) {
        if (colour(start) != enemy || group[static_cast<std::size_t>(start)] >= 0)
            continue;
        const auto id = static_cast<std::int32_t>(liberties.size());
        liberties.push_back(0);
        group[static_cast<std::size_t>(start)] = id;
        stack.assign(1, start);
        while (!stack.empty()) {
            const std::int32_t q = stack.back();
            stack.pop_back();
            for (const std::int32_t m : Board.Links()(q)) {
                const auto at = static_cast<std::size_t>(m);
                if (colour(m) == TStone::Empty && counted[at] != id) {
                    counted[at] = id;
                    ++liberties.back();
                } else if (colour(m) == enemy && group[at] < 0) {
                    group[at] = id;
                    stack.push_back(m);
                }
            }
        }
    }
    std::vector<std::int32_t> refused;
    for (std::int32_t p = 0; p < Board.PointCount; ++p) {
        if (colour(p) != TStone::Empty)
            continue;
        bool captures = false;
        for (const std::int32_t m : Board.Links()(p)) {
            const std::int32_t g = group[static_cast<std::size_t>(m)];
            captures |= g >= 0 && liberties[static_cast<std::size_t>(g)] == 1;
        }
        if (!captures && !earlier.contains(now.Hash ^ StoneKey(p, Mover)))
            continue;
        if (Board.Refusal({Mover, p, true}) == TRefusal::Repetition)
            refused.push_back(p);
    }
    return refused;
}

TSearchPosition SearchPositionOf(const TBoard& Board) {
    const TPosition& now = Board.Position();
    const auto n = static_cast<std::ptrdiff_t>(Board.PointCount);
    TSearchPosition position;
    position.Colours.assign(now.Colours.begin(), now.Colours.begin() + n);
    if (const TPosition* forbidden = Board.Forbidden({now.ToMove, NoPoint, true}))
        position.Previous.assign(forbidden->Colours.begin(), forbidden->Colours.begin() + n);
    position.ToMove = now.ToMove;
    position.OpponentPassed = Board.Current > 0 && Board.IsPass(Board.Current) &&
                              Board.StepAt(Board.Current).Colour == Opponent(now.ToMove);
    position.Captives = now.Captives;
    if (Board.Repetition == TRepetitionRule::Superko)
        position.Refused = SuperkoRefusals(Board, now.ToMove);
    return position;
}

void TPlayer::SetPosition(const TBoard& Board) {
    SetPosition(SearchPositionOf(Board));
}

void TPlayer::SetPosition(const TSearchPosition& Position) {
    SetPosition(Position.Colours, Position.Previous, Position.ToMove, Position.OpponentPassed);
    RootRefused = Position.Refused;
    Captives = Position.Captives;
}

void TPlayer::SetPosition(const std::vector<TStone>& Colours, const std::vector<TStone>& Before,
                          TStone ToMove, bool Passed) {
    Stones = Colours;
    Previous = Before;
    RootRefused.clear();
    Captives = {};
    Mover = ToMove;
    OpponentPassed = Passed;
}

const TNode* TPlayer::ReusableRoot() const {
    if (!Options.ReuseTree || !Kept || !Kept->Tree || Kept->Komi != Komi + KomiShift ||
        Kept->Count != Count || Kept->Stones.size() != Stones.size())
        return nullptr;
    // The moves since: one of the kept side's when the other side is to move now (a search on
    // the opponent's time), else one of each; a stone where the kept position was empty, or a
    // pass.
    const bool oneMove = Kept->Mover != Mover;
    std::int32_t first = NoPoint, second = NoPoint;
    for (std::size_t p = 0; p < Stones.size(); ++p) {
        if (Kept->Stones[p] != TStone::Empty || Stones[p] == TStone::Empty)
            continue;
        const bool kepts = Stones[p] == Kept->Mover;
        std::int32_t& move = kepts ? first : second;
        if (move != NoPoint || (oneMove && !kepts))
            return nullptr;
        move = static_cast<std::int32_t>(p);
    }
    if (!oneMove && first == NoPoint && second == NoPoint)
        return nullptr; // two passes end the game; the same position again is a new search
    std::vector<std::int32_t> moves = {first};
    if (!oneMove)
        moves.push_back(second);
    TTree& tree = *Kept->Tree;
    const TNode* node = &tree.Root();
    for (const std::int32_t move : moves)
        if (node != nullptr)
            node = ChildWith(tree, *node, move);
    if (node == nullptr)
        return nullptr;
    // Those moves must make this very position, captures and repetition ban included.
    TPlayoutBoard board(*Points);
    board.SetPosition(Kept->Stones, Kept->Previous, Kept->Mover);
    for (const std::int32_t move : moves) {
        if (move == NoPoint)
            board.Pass();
        else if (board.IsLegal(move))
            board.Play(move);
        else
            return nullptr;
    }
    for (std::size_t p = 0; p < Stones.size(); ++p)
        if (board.Colour(static_cast<std::int32_t>(p)) != Stones[p])
            return nullptr;
    if (!Previous.empty() && moves.back() != NoPoint) {
        TPlayoutBoard now(*Points);
        now.SetPosition(Stones, Previous, Mover);
        for (std::int32_t p = 0; p < Points->PointCount; ++p)
            if (now.IsLegal(p) != board.IsLegal(p))
                return nullptr;
    }
    return node;
}

TSearchResult TPlayer::Search(const TSearchLimits& Limits, const std::atomic<bool>* Stop,
                              std::function<void(const TSearchProgress&)> Progress) {
    const std::int32_t n = Points->PointCount;
    TPlayoutBoard root(*Points);
    root.SetPosition(Stones, Previous, Mover);

    std::int64_t budget = Limits.Playouts;
    if (budget <= 0 && Limits.Seconds <= 0)
        budget = 10000;
    const std::int32_t expandAt = 2 + n / 40;
    // A tree never needs more than one expansion per expandAt playouts.
    const std::int64_t most =
        std::min<std::int64_t>(std::max<std::int64_t>(Limits.MaxNodes, n + 2), INT32_MAX);
    std::int64_t room = most;
    if (budget > 0)
        room = std::min(room, (budget / expandAt + 2) * (n + 1) + 1);

    // The subtree of the moves played since the last search, when there is one, goes on; the
    // tree stays within MaxNodes all the same, however many searches went on from each other.
    const TNode* reused = ReusableRoot();
    if (reused != nullptr)
        room = std::min(room + Kept->Tree->Used(), most);
    auto tree = std::make_unique<TTree>(room);
    std::int64_t reusedPlayouts = 0;
    if (reused != nullptr) {
        CopySubtree(*Kept->Tree, *reused, *tree);
        reusedPlayouts = Relaxed::Load(tree->Root().Visits) - tree->Root().PriorVisits;
    }
    if (Kept)
        Kept->Tree.reset();
    TShared shared(*Points, root, Options, *tree);
    shared.Komi = Komi + KomiShift - TerritoryLead();
    shared.ChargeStones = Count == TCountRule::Territory;
    shared.Budget = budget;
    shared.Seconds = Limits.Seconds;
    shared.Stop = Stop;
    shared.ExpandAt = expandAt;
    shared.RootRefused = &RootRefused;
    shared.Start = TClock::now();

    const std::int32_t threads = std::max(1, Limits.Threads);
    std::vector<std::unique_ptr<TWorker>> workers;
    for (std::int32_t t = 0; t < threads; ++t)
        workers.push_back(std::make_unique<TWorker>(shared, Limits.Seed * 0x9E3779B97F4A7C15ull +
                                                                static_cast<std::uint64_t>(t)));
    workers[0]->Expand(shared.Tree.Root(), root);

    const auto report = [&] {
        TSearchProgress progress;
        progress.Seconds = shared.Elapsed();
        for (const auto& w : workers)
            progress.Playouts += w->Playouts.load(std::memory_order_relaxed);
        std::int64_t scores = 0;
        for (const auto& w : workers)
            scores += w->ScoreSum.load(std::memory_order_relaxed);
        if (progress.Playouts > 0)
            progress.ScoreLead = static_cast<double>(scores) / progress.Playouts - shared.Komi;
        if (const TNode* best = BestChild(shared.Tree)) {
            progress.BestMove = best->Move;
            progress.WinRate = RealMean(*best);
        }
        progress.Candidates = Candidates(shared.Tree);
        Progress(progress);
    };
    {
        std::vector<std::jthread> helpers;
        for (std::int32_t t = 1; t < threads; ++t)
            helpers.emplace_back([&, t] { workers[static_cast<std::size_t>(t)]->Run({}, 0); });
        workers[0]->Run(Progress ? std::function<void()>(report) : std::function<void()>(),
                        Limits.ProgressSeconds);
    }

    TSearchResult result;
    result.Nodes = std::min(shared.Tree.Used(), room);
    result.Reused = reusedPlayouts;
    result.Ownership.assign(static_cast<std::size_t>(n), 0.0f);
    std::int64_t scores = 0;
    for (const auto& w : workers) {
        result.Playouts += w->Playouts.load();
        scores += w->ScoreSum.load();
        for (std::size_t p = 0; p < static_cast<std::size_t>(n); ++p)
            result.Ownership[p] += static_cast<float>(w->BlackOwns[p] - w->WhiteOwns[p]);
    }
    if (result.Playouts > 0) {
        for (float& o : result.Ownership)
            o /= static_cast<float>(result.Playouts);
        result.ScoreLead = static_cast<double>(scores) / result.Playouts - shared.Komi;
    }
    result.Candidates = Candidates(shared.Tree);

    const TNode* best = BestChild(shared.Tree);
    result.Move = best != nullptr && best->Move != NoPoint ? best->Move : NoPoint;
    result.WinRate = best != nullptr ? RealMean(*best) : 0.5;
    if (Limits.Noise > 0 && best != nullptr && result.Move != NoPoint) {
        // Another draw in every position, the same for the same position and seed.
        std::uint64_t stones = 0;
        for (const TStone stone : Stones)
            stones = stones * 3 + static_cast<std::uint64_t>(stone);
        TRandom random(Limits.Seed ^ stones);
        TNode& root = shared.Tree.Root();
        const TNode* children = shared.Tree.Children(root);
        // The pass is the last child: the others are the legal moves.
        if (random.Below(1'000'000) < Limits.Noise * 1'000'000 && root.ChildCount > 1)
            result.Move =
                children[random.Below(static_cast<std::uint32_t>(root.ChildCount - 1))].Move;
    }
    int low = 0;
    const double behind = Mover == TStone::Black ? -result.ScoreLead : result.ScoreLead;
    if (result.Move != NoPoint && behind > ResignShare * n &&
        TResignRule{ResignWinRate}.Resigns(result, low))
        result.Move = ResignMove;
    // After the opponent's pass, a pass of ours ends the game: take it when the count wins and
    // the search, which reads on past the count, agrees that the game is won. Playing on costs
    // nothing under the area count, and a point a stone under the territory count.
    if (result.Move >= 0 && OpponentPassed && result.WinRate >= PassWinRate) {
        const double score = CountScore(DeadStones(result.Ownership));
        if ((Mover == TStone::Black && score > 0) || (Mover == TStone::White && score < 0))
            result.Move = NoPoint;
    }
    if (!Kept)
        Kept = std::make_unique<TKeptTree>();
    Kept->Tree = std::move(tree);
    Kept->Stones = Stones;
    Kept->Previous = Previous;
    Kept->Mover = Mover;
    Kept->Komi = Komi + KomiShift;
    if (Options.DynamicKomi)
        ShiftKomi(result);
    Kept->Count = Count;
    return result;
}

TSearchLimits AtLevel(std::int32_t Level, TSearchLimits Limits) {
    const TLevel& level = Levels[static_cast<std::size_t>(std::clamp(Level, 1, MaxLevel) - 1)];
    if (level.Playouts > 0) {
        Limits.Playouts = level.Playouts;
        Limits.Seconds = 0;
    }
    Limits.Noise = level.Noise;
    return Limits;
}

std::vector<std::int32_t> TPlayer::DeadStones(const std::vector<float>& Ownership) const {
    const std::int32_t n = Points->PointCount;
    struct TGroupOf {
        std::vector<std::int32_t> Stones;
        std::int32_t Liberties = 0;
        double Life = 0; // mean ownership for the group's own colour, -1 .. 1
    };
    std::vector<TStone> stones = Stones;
    const auto colourOf = [&](std::int32_t p) { return stones[static_cast<std::size_t>(p)]; };
    TFloodScratch scratch, liberties;
    scratch.Resize(n);
    liberties.Resize(n);
    // Every group on the stones left with its liberties and how well the playouts thought it
    // lived.
    const auto groups = [&] {
        std::vector<TGroupOf> found;
        std::vector<bool> seen(static_cast<std::size_t>(n), false);
        for (std::int32_t start = 0; start < n; ++start) {
            const TStone colour = stones[static_cast<std::size_t>(start)];
            if (colour == TStone::Empty || seen[static_cast<std::size_t>(start)])
                continue;
            const std::span<const std::int32_t> group =
                GroupOf(scratch, start, Points->Links(), colourOf);
            TGroupOf g;
            g.Stones.assign(group.begin(), group.end());
            liberties.NextVisit();
            double sum = 0;
            for (const std::int32_t p : g.Stones) {
                seen[static_cast<std::size_t>(p)] = true;
                sum += Ownership[static_cast<std::size_t>(p)];
                for (const std::int32_t m : Points->Links()(p))
                    if (colourOf(m) == TStone::Empty && !liberties.Marked(m)) {
                        liberties.Mark(m);
                        ++g.Liberties;
                    }
            }
            const double mean = sum / static_cast<double>(g.Stones.size());
            g.Life = colour == TStone::Black ? mean : -mean;
            found.push_back(std::move(g));
        }
        return found;
    };
    std::vector<std::int32_t> dead;
    // Read out the captures first: a group in atari is taken, whatever the playouts said. The
    // one the playouts gave least chance goes first, and the liberties are counted again, so
    // that of two groups in atari against each other the capturer lives.
    for (;;) {
        const std::vector<TGroupOf> found = groups();
        const TGroupOf* taken = nullptr;
        for (const TGroupOf& g : found)
            if (g.Liberties == 1 && (taken == nullptr || g.Life < taken->Life))
                taken = &g;
        if (taken == nullptr) {
            // Then dead: its points end as the opponent's in three playouts of five on average.
            // Three of four left lone stones in wide enemy areas alive, against GNU Go's count;
            // an even bar kills small sekis, whose every playout goes its own way.
            for (const TGroupOf& g : found)
                if (g.Life < -0.2)
                    dead.insert(dead.end(), g.Stones.begin(), g.Stones.end());
            break;
        }
        for (const std::int32_t s : taken->Stones)
            stones[static_cast<std::size_t>(s)] = TStone::Empty;
        dead.insert(dead.end(), taken->Stones.begin(), taken->Stones.end());
    }
    std::sort(dead.begin(), dead.end());
    return dead;
}

void TPlayer::ShiftKomi(const TSearchResult& Result) {
    if (Result.Playouts < DynamicPlayouts)
        return;
    const double beyond = Result.WinRate < DynamicLow    ? Result.WinRate - DynamicLow
                          : Result.WinRate > DynamicHigh ? Result.WinRate - DynamicHigh
                                                         : 0;
    if (beyond == 0)
        return;
    // Whole points, so that the komi keeps its half point; a higher komi is White's gain.
    const double step = (beyond > 0 ? 1 : -1) * std::floor(1 + DynamicSteps * std::fabs(beyond));
    const double most = std::floor(DynamicShare * Points->PointCount);
    KomiShift = std::clamp(KomiShift + (Mover == TStone::Black ? step : -step), -most, most);
}

std::int32_t TPlayer::TerritoryLead() const {
    if (Count != TCountRule::Territory)
        return 0;
    // Territory and prisoners less area: each side's prisoners, less its stones on the board.
    // Taking dead stones off leaves it as it is.
    std::int32_t lead = Captives[TStone::White] - Captives[TStone::Black];
    for (const TStone stone : Stones)
        lead += stone == TStone::White ? 1 : stone == TStone::Black ? -1 : 0;
    return lead;
}

double TPlayer::CountScore(const std::vector<std::int32_t>& Dead) const {
    return AreaScore(Dead) + TerritoryLead();
}

double TPlayer::AreaScore(const std::vector<std::int32_t>& Dead) const {
    std::vector<bool> dead(Stones.size(), false);
    for (const std::int32_t p : Dead)
        dead[static_cast<std::size_t>(p)] = true;
    TFloodScratch scratch;
    scratch.Resize(Points->PointCount);
    return ::AreaScore(scratch, Stones, Points->Links(), dead, Komi);
}
