/*
 * Runs a game service and its players in one process, without a network. Send passes a request to
 * the service and at once delivers the resulting events, so the players' copies of the game are up
 * to date when it returns. StartGame must come before ToMove and Move, and it seats the host first
 * because the guest joins with the room that the host has learned.
 */
#include "NetFixture.h"

#include "shapes/UKinds.h"

std::string Diagram(const TBoard& Board, std::int32_t Columns, std::int32_t Rows) {
    std::string text;
    for (std::int32_t row = 1; row <= Rows; ++row) {
        for (std::int32_t col = 1; col <= Columns; ++col) {
            const TStone stone = Board.Position().Colours[static_cast<std::size_t>(At(col, row, Rows))];
            text += stone == TStone::Black ? 'X' : stone == TStone::White ? 'O' : '.';
        }
        text += '\n';
    }
    return text;
}

TNetTerms SmallTerms(TKind Kind, std::int32_t Side) {
    TNetTerms terms;
    terms.Kind = Kind;
    terms.Size = {Side, Side, Side, 1};
    return terms;
}

void NetGameTest::Send(TConnection Connection, const TRequest& Request) {
    Service.Handle(Connection, Request, Now);
    Deliver();
}

void NetGameTest::Deliver() {
    for (const TOutgoing& out : Service.Flush()) {
        Heard[out.To].push_back(out.Event);
        // Set before Apply, since operator[] may just have created this player without a clock.
        Players[out.To].Now = [this] { return Now; };
        EXPECT_TRUE(Players[out.To].Apply(out.Event)) << "event " << int(out.Event.Kind);
    }
}

void NetGameTest::StartGame(const TNetTerms& Terms) {
    Send(Host, TNetGame::Create(Terms));
    ASSERT_TRUE(Players[Host].Seated());
    Send(Guest, TNetGame::Join(Players[Host].Room));
    ASSERT_TRUE(Players[Guest].Seated());
    ASSERT_EQ(Players[Host].Phase, TPhase::Playing);
}

TEvent NetGameTest::Last(TConnection Connection) const {
    const auto found = Heard.find(Connection);
    // A connection that has heard nothing yields an error event, so callers need no empty case.
    return found == Heard.end() || found->second.empty() ? ErrorEvent(TError::BadMessage)
                                                         : found->second.back();
}

TConnection NetGameTest::ToMove() const {
    const TNetGame& host = Players.at(Host);
    return MoverOf(host.Moves.size()) == host.Seat ? Host : Guest;
}

void NetGameTest::Move(std::int32_t Point) {
    const TConnection mover = ToMove();
    const TNetGame& game = Players[mover];
    const std::size_t before = game.Moves.size();
    Send(mover, Point == NoPoint ? game.Pass() : game.Play(Point));
    // Play and Pass just build requests; the list grows when the accepted move comes back as an
    // event.
    ASSERT_EQ(Players[mover].Moves.size(), before + 1) << "move " << Point << " refused: "
                                                       << Last(mover).Text;
}
