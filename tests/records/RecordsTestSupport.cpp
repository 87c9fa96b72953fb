/*
 * Builds started boards for the record tests, plays scripted or random games on them and turns the
 * result into diagrams, record text or review figures to compare with. Columns and rows count from
 * 1 and go through PointIndex, while the random games and the review work on bare point numbers
 * and so fit any shape. Current selects the position that Position() gives and RedoLimit is the
 * last one of the line, so the helpers that undo, redo or walk the line do it by moving Current.
 */
#include "RecordsTestSupport.h"

#include "records/USGF.h"

#include <algorithm>
#include <csignal>
#include <sys/resource.h>

std::vector<TKind> RectangularKindList() {
    std::vector<TKind> kinds;
    // Relies on the rectangular kinds being numbered from 0 without a gap, ahead of the others.
    for (int k = 0; k < RectangularKinds; ++k)
        kinds.push_back(static_cast<TKind>(k));
    return kinds;
}

std::unique_ptr<TBoard> StartedBoard(TKind Kind, const TBoardSize& Size) {
    auto board = NewBoardOfKind(Kind, Size);
    board->NewGame(TStone::Black);
    return board;
}

std::unique_ptr<TRect> StartedBoard(TKind Kind, int Columns, int Rows) {
    TBoardSize size;
    size.Width = Columns;
    size.Height = Rows;
    std::unique_ptr<TBoard> board = StartedBoard(Kind, size);
    // The cast is unchecked, so Kind must be one whose board derives from TRect; release hands the
    // only ownership to the new pointer.
    return std::unique_ptr<TRect>(&static_cast<TRect&>(*board.release()));
}

bool Play(TRect& Board, TStone Colour, int Column, int Row) {
    return Board.Play({Colour, Board.PointIndex(Column, Row), true}) == TRefusal::None;
}

bool Kill(TRect& Board, int Column, int Row) {
    // An empty side to move stands for kill mode, so it has to be set before KillGroup is called.
    // An accepted kill then cuts off the positions that could still be redone.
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
    PlayRandomGame(static_cast<TBoard&>(Board), Random, Moves, Kills, Undos);
}

void PlayRandomGame(TBoard& Board, std::mt19937& Random, int Moves, bool Kills, bool Undos) {
    std::uniform_int_distribution<int> point(0, Board.PointCount - 1);
    std::uniform_int_distribution<int> action(0, 19);
    const auto accept = [&](bool Accepted) {
        if (Accepted)
            Board.RedoLimit = Board.Current;
        return Accepted ? 1 : 0;
    };
    // Only accepted plays and kills count towards Moves; refused tries, undo and redo just go
    // round again. An action that is switched off or impossible, such as undo at position 0, falls
    // through to a play.
    for (int done = 0; done < Moves;) {
        const int what = action(Random);
        if (Undos && what == 0 && Board.Current > 0) {
            --Board.Current;
        } else if (Undos && what == 1 && Board.Current < Board.RedoLimit) {
            ++Board.Current;
        } else if (Kills && what == 2) {
            Board.Position().ToMove = TStone::Empty;
            done += accept(Board.KillGroup(point(Random)));
        } else {
            // Mostly alternating, as players do, now and then the same colour twice.
            TStone colour = Board.Position().ToMove;
            // After a kill no side may be to move, and then the action's parity picks the colour.
            // Action 3 is odd, so it gives Black whoever's turn it is.
            if (colour == TStone::Empty || what == 3)
                colour = what % 2 ? TStone::Black : TStone::White;
            done += accept(Board.Play({colour, point(Random), true}) == TRefusal::None);
        }
    }
}

std::string Coordinates(int Column, int Row) {
    // 96 is one below "a": column 3, row 1 gives "ca". Going through unsigned char keeps large
    // boards to one byte each, so column 100 becomes byte 196.
    return {static_cast<char>(static_cast<unsigned char>(96 + Column)),
            static_cast<char>(static_cast<unsigned char>(96 + Row))};
}

std::string PlainGameText(const TRect& Board, const std::string& Date) {
    // The size property holds one number, the longer side: a 19 by 13 board writes 19 and gives
    // both sides in the comment after it.
    std::string text = "(\r\n;\r\nComment[" + Board.Description + "]\r\nSiZe[" +
                       std::to_string(std::max(Board.Columns, Board.Rows)) + "]\r\n";
    if (Board.Columns != Board.Rows)
        text += "Comment[Actual board size: " + std::to_string(Board.Columns) + " by " +
                std::to_string(Board.Rows) + "]\r\n";
    TKind kind = KindNormal;
    TBoardSize size;
    KindOfBoard(Board, kind, size);
    if (kind != KindNormal)
        text += std::string(ShapeProperty) + "[" + Geometries[static_cast<std::size_t>(kind)].Name +
                ":" + std::to_string(Board.Columns) + ":" + std::to_string(Board.Rows) + "]\r\n";
    text += "Comment[Saved from Veltane on " + Date + "]\r\n";
    for (int i = 1; i <= Board.RedoLimit; ++i) {
        const TPosition& p = *Board.History[static_cast<std::size_t>(i)];
        for (int c = 1; c <= Board.Columns; ++c)
            for (int r = 1; r <= Board.Rows; ++r) {
                const auto k = static_cast<std::size_t>(Board.PointIndex(c, r));
                // A point belongs to step i if its stone carries number i in position i. A step
                // that leaves no such stone, as a kill does, writes nothing.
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
    // SIGXFSZ ends the process by default, so it is ignored before the limit drops. Only the soft
    // limit is lowered, because an unprivileged process could not raise the hard one again. Both
    // settings hold for the whole process.
    OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(Bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

TFileSizeLimit::~TFileSizeLimit() {
    // The limit is restored before the handler; the other way round, a write in between could
    // still raise the signal under its old action.
    const rlimit limit{static_cast<rlim_t>(Soft), static_cast<rlim_t>(Hard)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, OldHandler);
}

std::vector<TPositionReview> SomeReview(TBoard& Board) {
    std::vector<TPositionReview> review(static_cast<std::size_t>(Board.RedoLimit) + 1);
    const std::int32_t kept = Board.Current;
    for (std::int32_t i = 0; i <= Board.RedoLimit; ++i) {
        // Positions 2, 5, 8 and so on keep their default, unknown figures.
        if (i % 3 == 2)
            continue;
        TPositionReview& figures = review[static_cast<std::size_t>(i)];
        figures.Known = true;
        // Eighths and multiples of 2.5 are exact in binary, so they can be compared for equality
        // after a round trip. Position 12 gets 3/8 = 0.375 and a lead of (1 - 5) * 2.5 = -10.
        figures.BlackWinRate = (i % 9) / 8.0;
        figures.ScoreLead = (i % 11 - 5) * 2.5;
        figures.Playouts = 100 + i;
        Board.Current = i;
        // Every fifth position, and one without an empty point, keeps the default Preferred.
        if (i % 5 != 0)
            for (std::int32_t k = 0; k < Board.PointCount; ++k) {
                // The search for an empty point starts elsewhere for each position and wraps: for
                // i = 12 on 81 points it begins at 84 % 81 = 3.
                const std::int32_t p = (i * 7 + k) % Board.PointCount;
                if (Board.Position().Colours[static_cast<std::size_t>(p)] == TStone::Empty) {
                    figures.Preferred = p;
                    break;
                }
            }
    }
    Board.Current = kept;
    return review;
}

void PrintTo(const TPositionReview& Figures, std::ostream* Out) {
    if (!Figures.Known)
        *Out << "unknown";
    else
        *Out << Figures.BlackWinRate << ":" << Figures.ScoreLead << ":" << Figures.Playouts << ":"
             << Figures.Preferred;
}
