/*
 * Builds small boards for tests and converts between positions and text diagrams. The Build
 * methods size the board first, then place the points, then link them. SetStones writes a position
 * straight into a new history step, Diagram reads the current one back in the same letters, and
 * KoTakenAndBothPassed combines such a setup with real plays.
 */
#include "support/TestBoards.h"

#include <cmath>
#include <numbers>

void TGridGraph::Build() {
    SetPointCount(Columns * Rows);
    // One divisor serves both axes, so the spacing is equal and the points stay inside -1 to 1.
    // For 5 x 3 it is 6: x runs from -4/6 to 4/6 and y from -2/6 to 2/6.
    const int span = std::max(Columns, Rows) + 1;
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            TBoardPoint& p = Points[static_cast<std::size_t>(At(c, r))];
            p.Location = Vector((2.0 * c + 1 - Columns) / span, (2.0 * r + 1 - Rows) / span, 0);
            p.U = p.Location.x;
            p.V = p.Location.y;
        }
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) {
            // Linking only to the right and downwards names each neighbouring pair once.
            if (c + 1 < Columns)
                Link(At(c, r), At(c + 1, r));
            else if (Wrap)
                Link(At(c, r), At(0, r));
            if (r + 1 < Rows)
                Link(At(c, r), At(c, r + 1));
        }
    Description = "test grid";
}

void TLinkGraph::Build() {
    SetPointCount(Count);
    for (int i = 0; i < Count; ++i) {
        const double a = 2 * std::numbers::pi * i / Count;
        TBoardPoint& p = Points[static_cast<std::size_t>(i)];
        p.Location = Vector(0.8 * std::cos(a), 0.8 * std::sin(a), 0);
        p.U = p.Location.x;
        p.V = p.Location.y;
    }
    // Links is this class's own list of pairs here; it hides the board's function of that name.
    for (auto [a, b] : Links)
        Link(a, b);
    Description = "test graph";
}

void SetStones(TGridGraph& Board, const std::vector<std::string>& Rows) {
    bool any = false;
    for (const std::string& row : Rows)
        any = any || row.find_first_of("XO") != std::string::npos;
    // A step without stones would take no move number, and the count has to rise with each step.
    if (!any)
        return;
    // One step of the history, as a record's setup makes, each stone with its move number in
    // reading order. The rules are not asked: a diagram may show any position.
    Board.PushPosition();
    TPosition& position = Board.Position();
    for (int r = 0; r < Board.Rows; ++r)
        for (int c = 0; c < Board.Columns; ++c) {
            // Rows must cover the whole grid, as the lengths are not checked. A '.' is skipped and
            // clears nothing.
            const char ch = Rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (ch != 'X' && ch != 'O')
                continue;
            const auto p = static_cast<std::size_t>(Board.At(c, r));
            position.Colours[p] = ch == 'X' ? TStone::Black : TStone::White;
            position.Hash ^= StoneKey(static_cast<std::int32_t>(p), position.Colours[p]);
            // Incrementing first keeps 0 free as the mark of an empty point.
            position.MoveNumbers[p] = static_cast<std::int16_t>(++position.MoveCount);
        }
    Board.AcceptStep();
}

std::vector<std::string> Diagram(const TGridGraph& Board) {
    std::vector<std::string> rows;
    const TPosition& position = Board.Position();
    for (int r = 0; r < Board.Rows; ++r) {
        std::string row;
        for (int c = 0; c < Board.Columns; ++c) {
            const TStone s = position.Colours[static_cast<std::size_t>(Board.At(c, r))];
            row += s == TStone::Black ? 'X' : s == TStone::White ? 'O' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

std::unique_ptr<TGridGraph> KoTakenAndBothPassed(TRepetitionRule Rule) {
    auto board = NewBoard<TGridGraph>(5, 3);
    board->NewGame(TStone::Black);
    board->Repetition = Rule;
    // The seven stones take numbers 1 to 7. White's stone at (1, 1) has its last liberty at (2,
    // 1), so Black's play there captures it.
    SetStones(*board, {".XO..", "XO.O.", ".XO.."});
    board->Play({TStone::Black, board->At(2, 1), true});
    board->Play({TStone::White, NoPoint, true});
    board->Play({TStone::Black, NoPoint, true});
    return board;
}
