/*
 * Drives a TGameService directly, without sockets, and checks what the players' programs hold once
 * they have applied the events it flushes. A step hands the service a request under a connection
 * number, then delivers the answers; the assertions compare the TNetGame copies with each other,
 * with a drawn board or with a TBoard played alongside. Time is only a number passed in, so days
 * pass at once. Tests that need several rooms, shapes or a store build their own service instead
 * of using the fixture's.
 */
#include "NetFixture.h"

#include "game/UGameEnd.h"
#include "net/URoom.h"
#include "net/USecret.h"
#include "records/USGF.h"
#include "shapes/UKinds.h"

#include <filesystem>
#include <set>

namespace {

using Game = NetGameTest;

TEST_F(Game, BothPlayersSeeEveryMoveAndTheSameBoard) {
    StartGame();
    for (const auto& [col, row] : {std::pair{3, 3}, {2, 3}, {4, 2}, {3, 2}})
        Move(At(col, row));
    const char* expected = ".....\n"
                           "..OX.\n"
                           ".OX..\n"
                           ".....\n"
                           ".....\n";
    EXPECT_EQ(Diagram(*Players[Host].Board, 5, 5), expected);
    EXPECT_EQ(Diagram(*Players[Guest].Board, 5, 5), expected);
    EXPECT_EQ(Players[Guest].Moves, Players[Host].Moves);
    EXPECT_NE(Players[Host].Token, Players[Guest].Token);
    EXPECT_EQ(Players[Host].Seat, TStone::Black);
    EXPECT_EQ(Players[Guest].Seat, TStone::White);
}

// The ko shape, White to move after Black took at c2:
//   . X O . .
//   X . X O .
//   . X O . .
TEST_F(Game, RefusedRequestsReachOnlyTheirSender) {
    StartGame();
    for (const auto& [col, row] :
         {std::pair{2, 1}, {3, 1}, {1, 2}, {4, 2}, {2, 3}, {3, 3}, {5, 5}, {2, 2}, {3, 2}})
        Move(At(col, row));
    ASSERT_EQ(Diagram(*Players[Host].Board, 5, 5), ".XO..\n"
                                                   "X.XO.\n"
                                                   ".XO..\n"
                                                   ".....\n"
                                                   "....X\n");
    // References into a std::map stay valid when other keys are added, so entries made later do
    // not disturb these two. The requests in the table are built now and carry the Step of this
    // position, which stays right only as long as none of them is accepted.
    const TNetGame& white = Players[Guest];
    const TNetGame& black = Players[Host];
    struct Case {
        const char* What;
        TConnection From;
        TRequest Request;
        TError Expected;
    };
    // The point 5,1 is free, so only the lowered Step can explain the refusal. 25 is one past the
    // last point, At(5, 5) being 4 * 5 + 4 = 24.
    TRequest staleStep = white.Play(At(5, 1));
    staleStep.Step -= 1;
    TRequest offBoard = white.Play(25);
    // Four cases answer Illegal for different reasons: at 2,2 White would take back the stone at
    // 3,2 and repeat the position, at 3,2 a stone stands, 1,1 has both its neighbours Black, and
    // 25 is no point at all. The token cases separate a token in use from one that opens nothing.
    const std::vector<Case> cases = {
        {"black moves out of turn", Host, black.Play(At(5, 1)), TError::NotYourTurn},
        {"black passes out of turn", Host, black.Pass(), TError::NotYourTurn},
        {"white retakes the ko", Guest, white.Play(At(2, 2)), TError::Illegal},
        {"white plays on a stone", Guest, white.Play(At(3, 2)), TError::Illegal},
        {"white plays without liberty", Guest, white.Play(At(1, 1)), TError::Illegal},
        {"white plays off the board", Guest, offBoard, TError::Illegal},
        {"white answers a move not yet seen", Guest, staleStep, TError::Stale},
        {"white answers an undo nobody asked", Guest,
         [] {
             TRequest r = TNetGame::Simple(TRequestKind::UndoReply);
             r.Accept = true;
             return r;
         }(),
         TError::NoUndo},
        {"white marks stones while playing", Guest,
         [] {
             TRequest r = TNetGame::Simple(TRequestKind::Mark);
             r.Point = 0;
             return r;
         }(),
         TError::WrongPhase},
        {"black joins again", Host, TNetGame::Join(black.Room), TError::Seated},
        {"a stranger plays", Stranger, white.Play(At(5, 1)), TError::NotSeated},
        {"a stranger joins the full room", Stranger, TNetGame::Join(black.Room),
         TError::UnknownRoom},
        {"a stranger guesses a token", Stranger, TNetGame::Resume(NewSecret()), TError::BadToken},
        {"a stranger reuses a token in use", Stranger, TNetGame::Resume(white.Token),
         TError::Seated},
        {"a stranger sends a token of another form", Stranger, TNetGame::Resume("0"),
         TError::BadToken},
        {"a stranger joins with a made-up code", Stranger, TNetGame::Join(NewSecret()),
         TError::UnknownRoom},
    };
    // A copy, not a reference: black.Moves changes with the game, and comparing it with itself
    // would hold whatever happened.
    const std::vector<std::int32_t> moves = black.Moves;
    for (const Case& c : cases) {
        // Taken anew for each case, because the answers lengthen the sender's own list. When
        // Stranger sends, both players' lists must keep their size.
        const std::size_t hostHeard = Heard[Host].size(), guestHeard = Heard[Guest].size();
        Send(c.From, c.Request);
        const TEvent answer = Last(c.From);
        EXPECT_EQ(answer.Kind, TEventKind::Error) << c.What;
        EXPECT_EQ(answer.Error, c.Expected) << c.What << ": " << ErrorName(answer.Error);
        // Nothing of it reaches the other player.
        if (c.From != Host) {
            EXPECT_EQ(Heard[Host].size(), hostHeard) << c.What;
        }
        if (c.From != Guest) {
            EXPECT_EQ(Heard[Guest].size(), guestHeard) << c.What;
        }
        EXPECT_EQ(Players[Host].Moves, moves) << c.What;
    }
    // The honest game goes on.
    Move(At(5, 1));
    EXPECT_EQ(Players[Guest].Moves.size(), moves.size() + 1);
}

// A watcher hears every move as the players do and may ask for nothing: not a move, not an
// undo, not a word; the players hear nothing of it.
TEST_F(Game, AWatcherHearsTheGameAndChangesNothing) {
    StartGame();
    Move(At(3, 3));
    constexpr TConnection Watcher = Stranger;
    Send(Watcher, TNetGame::Watch(Players[Host].Room));
    const TNetGame& watcher = Players[Watcher];
    EXPECT_EQ(watcher.Seat, TStone::Empty);
    EXPECT_EQ(watcher.Moves, Players[Host].Moves);
    EXPECT_FALSE(watcher.Seated()) << "a watcher holds no token";
    const std::size_t hostHeard = Heard[Host].size(), guestHeard = Heard[Guest].size();
    const auto with = [](TRequestKind Kind, std::int32_t Point = NoPoint) {
        TRequest r = TNetGame::Simple(Kind);
        r.Point = Point;
        r.Step = 1;
        r.Text = "hello";
        r.Accept = true;
        return r;
    };
    struct Case {
        TRequest Request;
        TError Expected;
    };
    const std::vector<Case> cases = {
        {watcher.Play(At(2, 2)), TError::Watching},
        {watcher.Pass(), TError::Watching},
        {with(TRequestKind::Undo), TError::Watching},
        {with(TRequestKind::UndoReply), TError::Watching},
        {with(TRequestKind::Resign), TError::Watching},
        {with(TRequestKind::Mark, At(3, 3)), TError::Watching},
        {with(TRequestKind::Agree), TError::Watching},
        {with(TRequestKind::ResumePlay), TError::Watching},
        {with(TRequestKind::Chat), TError::Watching},
        {TNetGame::Resume(Players[Host].Token), TError::Seated},
        {TNetGame::Watch(Players[Host].Room), TError::Seated},
    };
    for (const Case& c : cases) {
        Send(Watcher, c.Request);
        EXPECT_EQ(Last(Watcher).Kind, TEventKind::Error) << int(c.Request.Kind);
        EXPECT_EQ(Last(Watcher).Error, c.Expected) << int(c.Request.Kind);
    }
    EXPECT_EQ(Heard[Host].size(), hostHeard);
    EXPECT_EQ(Heard[Guest].size(), guestHeard);
    EXPECT_EQ(Players[Host].Phase, TPhase::Playing);

    Move(At(2, 2));
    Move(NoPoint);
    Move(NoPoint);
    EXPECT_EQ(watcher.Moves, Players[Guest].Moves);
    EXPECT_EQ(watcher.Phase, TPhase::Counting);
    EXPECT_EQ(Diagram(*watcher.Board, 5, 5), Diagram(*Players[Host].Board, 5, 5));
    // A player's leaving clears PeerPresent at the other player; a watcher's must not, nor may it
    // send Host an event, which the count below would show.
    Service.Disconnected(Watcher, Now);
    Deliver();
    EXPECT_TRUE(Players[Host].PeerPresent);
    EXPECT_EQ(Heard[Host].size(), hostHeard + 4) << "a move, two passes, the count, nothing more";

    // A room holds a bounded number of watchers.
    for (TConnection c = 10; c < 10 + 16; ++c)
        Send(c, TNetGame::Watch(Players[Host].Room));
    // Connections 10 to 25 make sixteen watchers. The first watcher has left and its place must be
    // free again, or 25 would already be refused; 26 is the seventeenth.
    EXPECT_EQ(Last(25).Kind, TEventKind::Game);
    Send(26, TNetGame::Watch(Players[Host].Room));
    EXPECT_EQ(Last(26).Error, TError::Busy);
}

TEST_F(Game, BadTermsAreRefused) {
    struct Case {
        const char* What;
        TNetTerms Terms;
    };
    std::vector<Case> cases;
    cases.push_back({"too small", SmallTerms(KindNormal, 1)});
    cases.push_back({"cube too large", SmallTerms(KindFaceCube, MaxCubeSize + 1)});
    TNetTerms komi = SmallTerms();
    komi.Komi = 0.3;
    cases.push_back({"komi not in halves", komi});
    TNetTerms colour = SmallTerms();
    colour.HostColour = TStone::Empty;
    cases.push_back({"no colour", colour});
    TNetTerms absence = SmallTerms();
    absence.AbsenceLimit = -1;
    cases.push_back({"negative absence", absence});
    for (const Case& c : cases) {
        // Host can try again each time because a refused creation leaves it without a seat. The
        // room count at the end shows that no attempt left a room behind.
        Send(Host, TNetGame::Create(c.Terms));
        EXPECT_EQ(Last(Host).Error, TError::BadTerms) << c.What;
    }
    EXPECT_EQ(Service.RoomCount(), 0u);
}

TEST_F(Game, UndoTakesBackTheAskersLastMoveWhenTheOtherAccepts) {
    StartGame();
    Move(At(3, 3));
    Move(At(2, 2));
    // Black asks while White's reply stands: both go.
    Send(Host, TNetGame::Simple(TRequestKind::Undo));
    EXPECT_EQ(Players[Guest].UndoBy, TStone::Black);
    TRequest no = TNetGame::Simple(TRequestKind::UndoReply);
    Send(Host, no);
    EXPECT_EQ(Last(Host).Error, TError::NoUndo) << "the asker cannot answer its own request";
    Send(Guest, no);
    EXPECT_EQ(Last(Host).Kind, TEventKind::UndoDeclined);
    EXPECT_EQ(Players[Host].Moves.size(), 2u);
    // A declined request is closed, so Black may ask again. Accepting takes back two moves,
    // White's 2,2 and Black's 3,3, since Black's move cannot go while the reply to it stays.
    Send(Host, TNetGame::Simple(TRequestKind::Undo));
    TRequest yes = no;
    yes.Accept = true;
    Send(Guest, yes);
    EXPECT_TRUE(Players[Host].Moves.empty());
    EXPECT_EQ(Diagram(*Players[Guest].Board, 5, 5),
              std::string(5, '.') + "\n" + std::string(5, '.') + "\n" + std::string(5, '.') + "\n" +
                  std::string(5, '.') + "\n" + std::string(5, '.') + "\n");
    // White has no move to take back; Black plays on at once.
    Send(Guest, TNetGame::Simple(TRequestKind::Undo));
    EXPECT_EQ(Last(Guest).Error, TError::NoUndo);
    Move(At(4, 4));
    EXPECT_EQ(Players[Guest].Moves, std::vector<std::int32_t>{At(4, 4)});
}

// Black lives in the left columns, White's lone stone at d4 is dead:
//   . X . . .
//   . X . . .
//   . X . . .
//   . X . O .
//   . X . . .
TEST_F(Game, TheCountEndsWithMarksBothAgreeTo) {
    StartGame();
    // The first three passes are each followed by a Black stone and so do not open the count; the
    // last two come in a row and do. Black's wall on column 2 leaves 5 points on its left and 15
    // on its right once the stone at 4,4 is off, so the score is 20 + 1 - 6.5 = 14.5.
    const std::vector<std::int32_t> moves = {At(2, 1), At(4, 4), At(2, 2), NoPoint,
                                             At(2, 3), NoPoint,  At(2, 4), NoPoint,
                                             At(2, 5), NoPoint,  NoPoint};
    for (const std::int32_t p : moves)
        Move(p);
    ASSERT_EQ(Players[Host].Phase, TPhase::Counting);
    TRequest mark = TNetGame::Simple(TRequestKind::Mark);
    mark.Point = At(4, 4);
    Send(Guest, mark);
    EXPECT_EQ(Players[Host].Dead, std::vector<std::int32_t>{At(4, 4)});
    // An agreement to marks since changed is refused.
    TRequest old = Players[Host].Agree();
    old.Step -= 1;
    Send(Host, old);
    EXPECT_EQ(Last(Host).Error, TError::Stale);
    Send(Host, Players[Host].Agree());
    EXPECT_EQ(Players[Host].Phase, TPhase::Counting) << "one agreement is not enough";
    Send(Guest, Players[Guest].Agree());
    ASSERT_EQ(Players[Host].Phase, TPhase::Ended);
    // Black: the 20 empty points on both sides of its wall and one prisoner; komi 6.5.
    EXPECT_EQ(Players[Host].Result, "B+14.5");
    EXPECT_EQ(Players[Guest].Result, Players[Host].Result);
    EXPECT_EQ(Players[Host].Reason, "count");
    EXPECT_EQ(Players[Host].Record(), Players[Guest].Record());
    // The same record as a board that plays the moves and the count itself.
    auto board = NewBoardOfKind(KindNormal, SmallTerms().Size);
    // The marks are proposed after the moves, when the stone at 4,4 stands, and confirmed before
    // the text is made, so that both records are of a finished count. The date is taken from
    // Host's program so that it cannot make the texts differ.
    board->NewGame(TStone::Black);
    ASSERT_TRUE(ReplayMoves(*board, moves));
    TDeadMarks marks;
    marks.Propose(*board, {At(4, 4)});
    ASSERT_TRUE(marks.Confirm(*board));
    EXPECT_EQ(Players[Host].Record(), GameText(*board, Players[Host].Date));
    Send(ToMove(), Players[ToMove()].Pass());
    EXPECT_EQ(Last(ToMove()).Error, TError::WrongPhase);
}

TEST_F(Game, PlayResumesFromTheCountAndResignEndsIt) {
    StartGame();
    Move(At(3, 3));
    Move(NoPoint);
    Move(NoPoint);
    ASSERT_EQ(Players[Guest].Phase, TPhase::Counting);
    // One player's request is enough to leave the count. Three turns have been played, 3,3 and two
    // passes, so the stone at 2,2 is White's.
    Send(Guest, TNetGame::Simple(TRequestKind::ResumePlay));
    EXPECT_EQ(Players[Host].Phase, TPhase::Playing);
    Move(At(2, 2));
    Send(Host, TNetGame::Simple(TRequestKind::Resign));
    EXPECT_EQ(Players[Guest].Result, "W+R");
    EXPECT_EQ(Players[Guest].Reason, "resign");
    Send(Guest, Players[Guest].Play(At(1, 1)));
    EXPECT_EQ(Last(Guest).Error, TError::WrongPhase);
}

TEST_F(Game, ChatReachesBothWithinItsBound) {
    StartGame();
    TRequest chat = TNetGame::Simple(TRequestKind::Chat);
    chat.Text = "good game";
    Send(Guest, chat);
    ASSERT_EQ(Players[Host].Chat.size(), 1u);
    EXPECT_EQ(Players[Host].Chat.back(), std::pair(TStone::White, std::string("good game")));
    chat.Text.assign(MaxChatBytes + 1, 'x');
    Send(Guest, chat);
    EXPECT_EQ(Last(Guest).Error, TError::BadMessage);
    EXPECT_EQ(Players[Host].Chat.size(), 1u);
}

TEST_F(Game, AnAbsentPlayerLosesPastTheTermsLimit) {
    TNetTerms terms = SmallTerms();
    terms.AbsenceLimit = 60;
    StartGame(terms);
    Move(At(3, 3));
    Service.Disconnected(Guest, Now);
    Deliver();
    EXPECT_FALSE(Players[Host].PeerPresent);
    // Now counts milliseconds and AbsenceLimit seconds: 59'000 is one second short of the limit of
    // 60, and the 61'000 below is one second past it.
    Now += 59'000;
    Service.Tick(Now);
    Deliver();
    EXPECT_EQ(Players[Host].Phase, TPhase::Playing);
    // Back in time: the game goes on, and the limit counts afresh.
    const std::string token = Players[Guest].Token;
    // An empty TNetGame stands for a program started again with nothing but its token, which is
    // why the token is copied first. The move made earlier has to come back with the answer to
    // Resume.
    Players[Guest] = TNetGame{};
    Send(Guest, TNetGame::Resume(token));
    EXPECT_EQ(Players[Guest].Moves.size(), 1u);
    EXPECT_TRUE(Players[Host].PeerPresent);
    Service.Disconnected(Guest, Now);
    Now += 61'000;
    Service.Tick(Now);
    Deliver();
    EXPECT_EQ(Players[Host].Phase, TPhase::Ended);
    EXPECT_EQ(Players[Host].Result, "B+F");
    EXPECT_EQ(Players[Host].Reason, "absence");
}

TEST_F(Game, WithoutALimitTheGameWaitsForTheAbsentPlayer) {
    StartGame();
    Move(At(3, 3));
    Service.Disconnected(Guest, Now);
    Now += 7LL * 24 * 3600 * 1000;
    Service.Tick(Now);
    Deliver();
    EXPECT_EQ(Players[Host].Phase, TPhase::Playing);
}

TEST_F(Game, EveryShapePlaysThroughTheService) {
    for (int k = 0; k < KindCount; ++k) {
        const auto kind = static_cast<TKind>(k);
        TNetTerms terms;
        terms.Kind = kind;
        terms.Size = {7, 7, 3, 2};
        TGameService service(nullptr, {});
        service.Handle(Host, TNetGame::Create(terms), Now);
        std::map<TConnection, TNetGame> players;
        // An ASSERT leaves only the function it stands in, here the lambda, which must therefore
        // return void; after a failure in it the test itself goes on.
        const auto deliver = [&] {
            for (const TOutgoing& out : service.Flush())
                ASSERT_TRUE(players[out.To].Apply(out.Event)) << GeometryOf(kind).Name;
        };
        deliver();
        service.Handle(Guest, TNetGame::Join(players[Host].Room), Now);
        deliver();
        // The first few points that take a stone, alternately.
        for (std::int32_t p = 0; p < 12; p += 3) {
            // The number of moves gives the colour to play, and the seat gives the connection to
            // send from. The points are 0, 3, 6 and 9, hence the four moves expected below.
            TNetGame& mover =
                players[MoverOf(players[Host].Moves.size()) == TStone::Black ? Host : Guest];
            service.Handle(mover.Seat == TStone::Black ? Host : Guest, mover.Play(p), Now);
            deliver();
        }
        EXPECT_EQ(players[Host].Moves.size(), 4u) << GeometryOf(kind).Name;
        EXPECT_EQ(players[Host].Record(), players[Guest].Record()) << GeometryOf(kind).Name;
    }
}

// Many rooms through a cache of one board agree move for move with a board per room.
TEST(BoardCache, ReplaysToTheSameAnswersAsABoardPerRoom) {
    TServiceLimits limits;
    limits.CachedBoards = 1;
    TGameService service(nullptr, limits);
    constexpr int Rooms = 4;
    std::vector<TNetGame> players(2 * Rooms);
    std::vector<std::unique_ptr<TBoard>> reference;
    // Room r uses connections 2r + 1 and 2r + 2, and a connection's program stands at its number
    // less one: room 3 has connections 7 and 8, players 6 and 7. Refusals come through here as
    // well, so Apply must return true for Error events too.
    const auto deliver = [&] {
        for (const TOutgoing& out : service.Flush())
            ASSERT_TRUE(players[out.To - 1].Apply(out.Event));
    };
    for (int r = 0; r < Rooms; ++r) {
        service.Handle(2 * r + 1, TNetGame::Create(SmallTerms(KindTorus, 5)), 0);
        deliver();
        service.Handle(2 * r + 2, TNetGame::Join(players[2 * r].Room), 0);
        deliver();
        reference.push_back(NewBoardOfKind(KindTorus, SmallTerms(KindTorus, 5).Size));
        reference.back()->NewGame(TStone::Black);
    }
    std::uint32_t seed = 12345;
    for (int step = 0; step < 400; ++step) {
        // Unsigned arithmetic wraps, so every run has the same sequence and a failing step can be
        // repeated. The first value is 3554416254: shifted by 16 it is 54236, which gives room 0;
        // shifted by 8 it is 13884438, whose remainder by 26 is 22, which gives point 21, column 5
        // and row 2.
        seed = seed * 1103515245 + 12345;
        const int r = static_cast<int>((seed >> 16) % Rooms);
        const std::int32_t point = static_cast<std::int32_t>((seed >> 8) % 26) - 1;
        TNetGame& host = players[2 * r];
        const int mover = MoverOf(host.Moves.size()) == TStone::Black ? 2 * r : 2 * r + 1;
        TBoard& board = *reference[static_cast<std::size_t>(r)];
        // The reference has to be asked before the move changes it. An illegal point is sent all
        // the same: the service must refuse it and keep its number of moves, while the reference
        // is left untouched.
        const bool legal = point == NoPoint || board.Refusal(point, true) == TRefusal::None;
        service.Handle(static_cast<TConnection>(mover + 1),
                       point == NoPoint ? players[mover].Pass() : players[mover].Play(point), 0);
        deliver();
        if (legal) {
            ASSERT_TRUE(point == NoPoint ? board.Pass() : board.PlayStone(point, true));
            board.AcceptStep();
        }
        ASSERT_EQ(host.Moves.size(), static_cast<std::size_t>(board.RedoLimit)) << step;
        // Two passes in a row open the count, in which a stone would be refused. The reference
        // board simply plays on, so play is resumed at once to keep the two in step.
        if (host.Phase == TPhase::Counting) {
            service.Handle(static_cast<TConnection>(2 * r + 1),
                           TNetGame::Simple(TRequestKind::ResumePlay), 0);
            deliver();
        }
    }
}

TEST(Secrets, AreLongRandomAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string secret = NewSecret();
        EXPECT_TRUE(LooksLikeSecret(secret));
        // Counts four bits for a character, as for a hexadecimal digit, so a secret needs at least
        // 24 characters.
        EXPECT_GE(secret.size() * 4, 96u);
        EXPECT_TRUE(seen.insert(secret).second);
    }
    EXPECT_FALSE(LooksLikeSecret(std::string(32, 'A')));
    EXPECT_FALSE(LooksLikeSecret("abc"));
}

using StoredGame = StoreFileTest;

TEST_F(StoredGame, AServiceStartedAgainHasEveryAcceptedMove) {
    std::string hostToken, guestToken;
    std::vector<std::int32_t> moves;
    {
        // Declared before the service that is given its address, so it is destroyed after it. Both
        // are gone at the end of the block, before a second store opens the same file.
        TGameStore store(File);
        TGameService service(&store, {});
        std::map<TConnection, TNetGame> players;
        const auto send = [&](TConnection c, const TRequest& r) {
            service.Handle(c, r, 0);
            for (const TOutgoing& out : service.Flush())
                players[out.To].Apply(out.Event);
        };
        send(Host, TNetGame::Create(SmallTerms(KindFaceCube, 3)));
        send(Guest, TNetGame::Join(players[Host].Room));
        // Host's MyTurn picks the sender: Black 5, White 9, Black 14, White passes, Black 20. Five
        // turns leave White to move, as the resumed Guest must find at the end.
        for (const std::int32_t p : {5, 9, 14, NoPoint, 20})
            send(players[Host].MyTurn() ? Host : Guest,
                 p == NoPoint ? players[players[Host].MyTurn() ? Host : Guest].Pass()
                              : players[players[Host].MyTurn() ? Host : Guest].Play(p));
        hostToken = players[Host].Token;
        guestToken = players[Guest].Token;
        moves = players[Guest].Moves;
        ASSERT_EQ(moves.size(), 5u);
        // The service ends here without closing anything, as a killed one would.
    }
    TGameStore store(File);
    TGameService service(&store, {});
    EXPECT_EQ(service.LoadStore(0), 0u);
    TNetGame back;
    service.Handle(Guest, TNetGame::Resume(guestToken), 0);
    for (const TOutgoing& out : service.Flush())
        ASSERT_TRUE(back.Apply(out.Event));
    EXPECT_EQ(back.Moves, moves);
    EXPECT_EQ(back.Seat, TStone::White);
    EXPECT_EQ(back.Terms.Kind, KindFaceCube);
    EXPECT_TRUE(back.MyTurn());
}

TEST(PointLists, ReadBackAndRefuseDamage) {
    std::vector<std::int32_t> points;
    EXPECT_TRUE(ReadPointList(PointListText({3, -1, 9999}), points));
    EXPECT_EQ(points, (std::vector<std::int32_t>{3, -1, 9999}));
    // The list still holds the three points read above, so finding it empty shows that reading
    // replaces what was there.
    EXPECT_TRUE(ReadPointList("", points));
    EXPECT_TRUE(points.empty());
    // -1 and 9999 were accepted above, so -2 and 10000 are the first values outside the range on
    // either side. The others break the form: an empty entry, a wrong separator, a letter, a comma
    // at the end.
    for (const char* damaged : {"1,,2", "1;2", "10000", "-2", "x", "1,"})
        EXPECT_FALSE(ReadPointList(damaged, points)) << damaged;
}

} // namespace
