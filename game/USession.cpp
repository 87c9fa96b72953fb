#include "game/USession.h"

#include "records/URecordFile.h"
#include "records/USGF.h"

#include <cstdlib>
#include <string>
#include <utility>

bool TSession::MakeBoard(TKind Kind, const TBoardSize& Size) {
    if (!ValidSize(Kind, Size))
        return false;
    std::unique_ptr<TBoard> board = NewBoardOfKind(Kind, Size);
    if (!board)
        return false;
    RetireBoard();
    Board = std::move(board);
    return true;
}

void TSession::RetireBoard() {
    if (!Board)
        return;
    // Nothing was ever done on it: keeping it would push out the game before it.
    if (Board->Current == 0 && Board->RedoLimit == 0) {
        Board.reset();
        Notes = {};
        return;
    }
    if (PreviousBoard)
        PreviousBoard->FreeHistory();
    PreviousBoard = std::move(Board);
    PreviousNotes = std::exchange(Notes, {});
}

void TSession::StartBoard(TStone Side) {
    Board->NewGame(Side);
}

TStone TSession::ToMove() const {
    return Board->Position().ToMove;
}

void TSession::SetToMove(TStone Side) {
    Board->Position().ToMove = Side;
}

TRefusal TSession::Play(const TMove& Move) {
    return Board->Play(Move);
}

bool TSession::Click(TImage& Image, std::int32_t X, std::int32_t Y, bool Alternate) {
    const std::int32_t p = Board->NearestPoint(Image, X, Y);
    return Play({ToMove(), p, Alternate}) == TRefusal::None;
}

bool TSession::Pass() {
    return Play({ToMove(), NoPoint, true}) == TRefusal::None;
}

bool TSession::Undo() {
    if (Board->UndoStep())
        return true;
    if (!PreviousBoard)
        return false;
    std::swap(Board, PreviousBoard);
    std::swap(Notes, PreviousNotes);
    return true;
}

bool TSession::TellFullHistory() {
    if (Notes.ToldFull || Board->Current < MaxHistory)
        return false;
    Notes.ToldFull = true;
    return true;
}

bool TSession::Redo() {
    return Board->RedoStep();
}

bool TSession::First() {
    bool moved = false;
    while (Board->UndoStep())
        moved = true;
    return moved;
}

bool TSession::Last() {
    bool moved = false;
    while (Board->RedoStep())
        moved = true;
    return moved;
}

TScores TSession::Scores() const {
    TScores scores;
    Board->CountTerritory(scores.Territory);
    scores.Captives = Board->Position().Captives;
    scores.Difference = scores.Territory[TStone::Black] - scores.Territory[TStone::White] +
                        scores.Captives[TStone::White] - scores.Captives[TStone::Black];
    return scores;
}

void TSession::HorizontalScrollChange(std::int32_t Position) {
    if (Board)
        Board->Scroll(HorizontalPosition - Position, 0);
    HorizontalPosition = Position;
}

void TSession::VerticalScrollChange(std::int32_t Position) {
    if (Board)
        Board->Scroll(0, VerticalPosition - Position);
    VerticalPosition = Position;
}

bool TSession::SaveReplacesAnotherFile(const std::filesystem::path& FileName) const {
    return ReplacesAnotherFile(FileName, Notes.FileName);
}

void TSession::Save(const std::filesystem::path& FileName, std::string_view Date) {
    SaveGame(*Board, FileName, Date);
    Notes.FileName = FileName;
}

TSession::TLoaded TSession::Load(const std::filesystem::path& FileName, TKind Kind,
                                 const TBoardSize& Size) {
    const std::string text = ReadRecordFile(FileName);
    const TRecordBoard named = ReadRecordBoard(text);
    TLoaded loaded{Kind, Size};
    if (named.NamesKind) {
        // The fields the file's kind does not show keep what they hold.
        loaded.Kind = named.Kind;
        loaded.Size = MergeSizes(named.Kind, named.Size, Size);
    } else if (Kind >= RectangularKinds) {
        throw ESGFError("This game record does not name its board, so it is a game of the "
                        "rectangular boards: choose Normal, Cylinder, Torus, Möbius or Klein "
                        "to load it.");
    } else if (named.NamesSize) {
        loaded.Size.Width = named.Size.Width;
        loaded.Size.Height = named.Size.Height;
    }
    if (!ValidSize(loaded.Kind, loaded.Size))
        throw ESGFError("The game file gives a board of " + std::to_string(loaded.Size.Width) +
                        " by " + std::to_string(loaded.Size.Height) +
                        " points; boards have 2 to 100 points a side.");
    std::unique_ptr<TBoard> board = NewBoardOfKind(loaded.Kind, loaded.Size);
    board->NewGame(TStone::Black);
    ReadGame(*board, text);
    if (board->RedoLimit == 0)
        throw ESGFError("The game file holds no move and no setup stone; nothing was loaded.");
    // A recovered game stands where it was left.
    if (named.Position >= 0)
        while (board->Current > named.Position && board->UndoStep()) {
        }
    RetireBoard();
    Board = std::move(board);
    Notes.FileName = FileName;
    return loaded;
}

std::filesystem::path TSession::RecoveryFile() const {
    return RecoveryFolder.empty() ? std::filesystem::path() : RecoveryFolder / "last-game.sgf";
}

void TSession::WriteRecovery() {
    const std::filesystem::path file = RecoveryFile();
    if (file.empty() || !Board)
        return;
    if (Board->Current == 0 && Board->RedoLimit == 0) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(RecoveryFolder, error);
    WriteRecordFile(file, RecoveryText(*Board, ShortDate()));
}

bool TSession::RestoreRecovery(const TBoardSize& Size, std::string& Message) {
    const std::filesystem::path file = RecoveryFile();
    std::error_code error;
    if (file.empty() || !std::filesystem::exists(file, error))
        return false;
    try {
        // A Normal board's record names no shape: every other one does.
        Load(file, KindNormal, Size);
        Notes.FileName.clear(); // the game's own file is not this one
        return true;
    } catch (const ESGFError& problem) {
        std::filesystem::path aside = file;
        aside += ".damaged";
        std::filesystem::rename(file, aside, error);
        Message = "The last game could not be brought back (" + std::string(problem.what()) +
                  "); its file was set aside as " + aside.filename().string() + ".";
        return false;
    }
}

void TSession::Release() {
    Notes = PreviousNotes = {};
    for (std::unique_ptr<TBoard>* board : {&PreviousBoard, &Board}) {
        if (*board) {
            (*board)->FreeHistory();
            board->reset();
        }
    }
}
