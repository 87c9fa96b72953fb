#include "RecordsTestSupport.h"

#include "flat/UCylinder.h"
#include "flat/UKlein.h"
#include "flat/UMoebius.h"
#include "flat/UTorus.h"

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

std::vector<TTestGeometry> RectGeometries() {
    return {
        {"Normal", [](int C, int R) -> std::unique_ptr<TRect> { return NewBoard<TSquare>(C, R); }},
        {"Cylinder",
         [](int C, int R) -> std::unique_ptr<TRect> { return NewBoard<TCylinder>(C, R); }},
        {"Torus", [](int C, int R) -> std::unique_ptr<TRect> { return NewBoard<TTorus>(C, R); }},
        {"Moebius",
         [](int C, int R) -> std::unique_ptr<TRect> { return NewBoard<TMoebius>(C, R); }},
        {"Klein", [](int C, int R) -> std::unique_ptr<TRect> { return NewBoard<TKlein>(C, R); }},
    };
}

std::unique_ptr<TRect> StartedBoard(const TRectMaker& Make, int Columns, int Rows) {
    auto board = Make(Columns, Rows);
    board->NewGame(TStone::Black);
    return board;
}

bool Play(TRect& Board, TStone Colour, int Column, int Row) {
    Board.Position().ToMove = Colour;
    const bool accepted = Board.PlayStone(Board.PointIndex(Column, Row), true);
    if (accepted)
        Board.RedoLimit = Board.Current;
    return accepted;
}

bool Kill(TRect& Board, int Column, int Row) {
    Board.Position().ToMove = TStone::Empty;
    const bool accepted = Board.KillGroup(Board.PointIndex(Column, Row));
    if (accepted)
        Board.RedoLimit = Board.Current;
    return accepted;
}

TStone StoneAt(const TRect& Board, int Column, int Row) {
    return Board.Position().Colours[static_cast<std::size_t>(Board.PointIndex(Column, Row))];
}

int MoveNumberAt(const TRect& Board, int Column, int Row) {
    return Board.Position().MoveNumbers[static_cast<std::size_t>(Board.PointIndex(Column, Row))];
}

std::vector<std::string> Diagram(const TRect& Board) {
    std::vector<std::string> rows;
    for (int r = 1; r <= Board.Rows; ++r) {
        std::string row;
        for (int c = 1; c <= Board.Columns; ++c) {
            const TStone stone = StoneAt(Board, c, r);
            row += stone == TStone::Black ? 'X' : stone == TStone::White ? 'O' : '.';
        }
        rows.push_back(row);
    }
    return rows;
}

void PlayRandomGame(TRect& Board, std::mt19937& Random, int Moves, bool Kills, bool Undos) {
    std::uniform_int_distribution<int> column(1, Board.Columns), row(1, Board.Rows);
    std::uniform_int_distribution<int> action(0, 19);
    for (int done = 0; done < Moves;) {
        const int what = action(Random);
        if (Undos && what == 0 && Board.Current > 0) {
            --Board.Current;
        } else if (Undos && what == 1 && Board.Current < Board.RedoLimit) {
            ++Board.Current;
        } else if (Kills && what == 2) {
            done += Kill(Board, column(Random), row(Random));
        } else {
            // Mostly alternating, as players do, now and then the same colour twice.
            TStone colour = Opponent(Board.Position().ToMove);
            if (colour == TStone::Empty || what == 3)
                colour = what % 2 ? TStone::Black : TStone::White;
            done += Play(Board, colour, column(Random), row(Random));
        }
    }
}

std::string Coordinates(int Column, int Row) {
    return {static_cast<char>(static_cast<unsigned char>(96 + Column)),
            static_cast<char>(static_cast<unsigned char>(96 + Row))};
}

std::string PlainGameText(const TRect& Board, const std::string& Date) {
    std::string text = "(\r\n;\r\nComment[" + Board.Description + "]\r\nSiZe[" +
                       std::to_string(std::max(Board.Columns, Board.Rows)) + "]\r\n";
    if (Board.Columns != Board.Rows)
        text += "Comment[Actual board size: " + std::to_string(Board.Columns) + " by " +
                std::to_string(Board.Rows) + "]\r\n";
    text += "Comment[Saved from Veltane on " + Date + "]\r\n";
    for (int i = 1; i <= Board.RedoLimit; ++i) {
        const TPosition& p = *Board.History[static_cast<std::size_t>(i)];
        for (int c = 1; c <= Board.Columns; ++c)
            for (int r = 1; r <= Board.Rows; ++r) {
                const auto k = static_cast<std::size_t>(Board.PointIndex(c, r));
                if (p.MoveNumbers[k] == i)
                    text += ";\r\n" +
                            std::string(p.Colours[k] == TStone::Black ? "Black[" : "White[") +
                            Coordinates(c, r) + "]";
            }
    }
    return text + ")\r\n";
}

TFileSizeLimit::TFileSizeLimit(std::uint64_t Bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    Soft = limit.rlim_cur;
    Hard = limit.rlim_max;
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(Bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit() {
    const rlimit limit{static_cast<rlim_t>(Soft), static_cast<rlim_t>(Hard)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, OldHandler);
}
