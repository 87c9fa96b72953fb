#include "NetFixture.h"

#include "net/UGameStore.h"

#include <filesystem>
#include <unistd.h>

namespace {

using Clock = NetGameTest;

TNetTerms Timed(TClockKind Kind, std::int32_t Main, std::int32_t Periods = 0,
                std::int32_t Period = 0, std::int32_t Increment = 0) {
    TNetTerms terms = SmallTerms();
    terms.Clock = {Kind, Main, Periods, Period, Increment};
    return terms;
}

// What a player's program shows of Side's clock now.
std::string Face(const TNetGame& Player, TStone Side, std::int64_t Now) {
    return Player.Clock.Text(Side, Now);
}

TEST_F(Clock, TheServiceChargesEachMoveAndBothPlayersShowItsTimes) {
    StartGame(Timed(TClockKind::Fischer, 60, 0, 0, 5));
    Now += 10'000;
    Move(At(3, 3)); // Black thought 10 s: 60 - 10 + 5
    for (const TConnection c : {Host, Guest}) {
        EXPECT_EQ(Face(Players[c], TStone::Black, Now), "0:55");
        EXPECT_EQ(Face(Players[c], TStone::White, Now), "1:00");
        EXPECT_EQ(Players[c].Clock.Running(), TStone::White);
    }
    Now += 20'500;
    EXPECT_EQ(Face(Players[Host], TStone::White, Now), "0:40");
    Move(At(2, 2)); // White: 60 - 20.5 + 5
    EXPECT_EQ(Players[Guest].Clock.TimeAt(2, TStone::White).Main, 44'500);
    // An accepted undo gives the time back as it stood before Black's move, Black's running.
    Now += 3'000;
    Send(Host, TNetGame::Simple(TRequestKind::Undo));
    TRequest yes = TNetGame::Simple(TRequestKind::UndoReply);
    yes.Accept = true;
    Send(Guest, yes);
    ASSERT_TRUE(Players[Host].Moves.empty());
    for (const TConnection c : {Host, Guest}) {
        EXPECT_EQ(Face(Players[c], TStone::Black, Now), "1:00");
        EXPECT_EQ(Face(Players[c], TStone::White, Now), "1:00");
        EXPECT_EQ(Players[c].Clock.Running(), TStone::Black);
    }
    // Two passes stop both clocks for the count.
    Move(NoPoint);
    Move(NoPoint);
    EXPECT_EQ(Players[Host].Phase, TPhase::Counting);
    EXPECT_EQ(Players[Guest].Clock.Running(), TStone::Empty);
    const std::string black = Face(Players[Guest], TStone::Black, Now);
    Now += 600'000;
    Service.Tick(Now);
    Deliver();
    EXPECT_EQ(Players[Host].Phase, TPhase::Counting);
    EXPECT_EQ(Face(Players[Guest], TStone::Black, Now), black);
}

// White is to move and away; the opponent waits, so White's clock runs to the end of its
// time under each kind of clock, and White loses on time.
TEST_F(Clock, TheAbsentPlayersClockRunsOnItsTurnUntilItLosesOnTime) {
    struct Case {
        const char* What;
        TNetTerms Terms;
        std::int64_t Left; // White's time when its turn begins
    };
    const std::vector<Case> cases = {
        {"absolute", Timed(TClockKind::Absolute, 60), 60'000},
        {"byo-yomi", Timed(TClockKind::ByoYomi, 30, 3, 10), 60'000},
        {"Fischer", Timed(TClockKind::Fischer, 50, 0, 0, 10), 50'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Heard.clear();
        Players.clear();
        StartGame(c.Terms);
        Move(At(3, 3));
        Service.Disconnected(Guest, Now);
        Deliver();
        Now += c.Left - 1;
        Service.Tick(Now);
        Deliver();
        EXPECT_EQ(Players[Host].Phase, TPhase::Playing);
        Now += 2;
        Service.Tick(Now);
        Deliver();
        EXPECT_EQ(Players[Host].Phase, TPhase::Ended);
        EXPECT_EQ(Players[Host].Result, "B+T");
        EXPECT_EQ(Players[Host].Reason, "time");
        EXPECT_EQ(Players[Host].Clock.Text(TStone::White, Now), "0:00");
        Service.Disconnected(Host, Now);
    }
}

TEST_F(Clock, APlayerBackFromADroppedConnectionSeesTheTimeItsClockRan) {
    StartGame(Timed(TClockKind::ByoYomi, 60, 3, 30));
    Now += 5'000;
    Move(At(3, 3));
    Service.Disconnected(Guest, Now);
    Deliver();
    Now += 70'000; // White's main time and ten seconds of the first period
    const std::string token = Players[Guest].Token;
    Players[Guest] = TNetGame{};
    Send(Guest, TNetGame::Resume(token));
    ASSERT_EQ(Players[Guest].Moves.size(), 1u);
    EXPECT_EQ(Face(Players[Guest], TStone::White, Now), "0:20 (3)");
    EXPECT_EQ(Face(Players[Guest], TStone::Black, Now), "0:55");
    EXPECT_EQ(Players[Guest].Clock.TimeAt(1, TStone::Black).Main, 55'000);
    // A move within the period keeps it whole.
    Move(At(2, 2));
    EXPECT_EQ(Face(Players[Host], TStone::White, Now), "0:30 (3)");
    // With both away nobody waits on the clock: it stops until one of them is back.
    const std::string hostToken = Players[Host].Token;
    Service.Disconnected(Host, Now);
    Service.Disconnected(Guest, Now);
    Now += 3'600'000;
    Service.Tick(Now);
    Players[Host] = TNetGame{};
    Send(Host, TNetGame::Resume(hostToken));
    EXPECT_EQ(Players[Host].Phase, TPhase::Playing);
    EXPECT_EQ(Face(Players[Host], TStone::Black, Now), "0:55");
    EXPECT_EQ(Players[Host].Clock.Running(), TStone::Black);
}

TEST_F(Clock, AMoveAfterTheFlagFellLosesOnTime) {
    StartGame(Timed(TClockKind::Absolute, 10));
    Now += 10'001;
    const TRequest late = Players[Host].Play(At(3, 3));
    Send(Host, late);
    EXPECT_EQ(Last(Host).Kind, TEventKind::Error);
    EXPECT_EQ(Players[Guest].Result, "W+T");
    EXPECT_TRUE(Players[Guest].Moves.empty());
}

using StoredClock = StoreFileTest;

// Killed between moves and started again, the service has every move's time; the turn in
// progress starts again from its beginning, since nobody could move while it was down.
TEST_F(StoredClock, AServiceStartedAgainHasTheTimesOfEveryMove) {
    std::string guestToken;
    std::vector<TPlayerTime> times;
    {
        TGameStore store(File);
        TGameService service(&store, {});
        std::map<TConnection, TNetGame> players;
        std::int64_t now = 0;
        const auto send = [&](TConnection c, const TRequest& r) {
            service.Handle(c, r, now);
            for (const TOutgoing& out : service.Flush())
                players[out.To].Apply(out.Event);
        };
        send(Host, TNetGame::Create(Timed(TClockKind::Fischer, 300, 0, 0, 10)));
        send(Guest, TNetGame::Join(players[Host].Room));
        for (const std::int32_t p : {At(3, 3), At(2, 2), At(4, 4)}) {
            now += 7'000;
            const TConnection mover = players[Host].MyTurn() ? Host : Guest;
            send(mover, players[mover].Play(p));
        }
        guestToken = players[Guest].Token;
        times = {players[Guest].Clock.TimeAt(3, TStone::Black),
                 players[Guest].Clock.TimeAt(3, TStone::White)};
        ASSERT_EQ(times[0].Main, 306'000);
        ASSERT_EQ(times[1].Main, 303'000);
    }
    TGameStore store(File);
    TGameService service(&store, {});
    ASSERT_EQ(service.LoadStore(5'000'000), 0u);
    TNetGame back;
    back.Now = [] { return std::int64_t{5'000'000}; };
    service.Handle(Guest, TNetGame::Resume(guestToken), 5'000'000);
    for (const TOutgoing& out : service.Flush())
        ASSERT_TRUE(back.Apply(out.Event));
    ASSERT_EQ(back.Moves.size(), 3u);
    EXPECT_EQ(back.Clock.TimeAt(3, TStone::Black), times[0]);
    EXPECT_EQ(back.Clock.TimeAt(3, TStone::White), times[1]);
    EXPECT_EQ(back.Clock.TimeAt(1, TStone::Black).Main, 303'000);
    EXPECT_EQ(back.Clock.Running(), TStone::White);
    EXPECT_EQ(back.Clock.Text(TStone::White, 5'000'000), "5:03");
}

} // namespace
