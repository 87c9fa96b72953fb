/*
 * Plays network games between real main windows in one process, from hosting and joining through
 * stones, undo, a dropped connection and passes to the agreed count or a resumed game. A test puts
 * its answers into the fake dialogs, triggers the host action and passes the address and code it
 * was shown to the joining windows. From then on the windows meet only through a service, so an
 * effect on another window is waited for with WaitFor before it is relied on. Each test destroys
 * its forms before the closing ForgetGlobals.
 */
#include "WindowFixture.h"

#include "records/USGF.h"
#include "window/UBoardInput.h"
#include "window/UNetPlay.h"
#include "window/UTermsBar.h"

#include <QAction>
#include <QLabel>

namespace {

// Answers the network dialogs at once from its fields, so no test stops at a modal box. Host and
// Join must be filled before the action that asks for them is triggered; left empty, they are
// returned as no choice.
class TFakeNetDialogs : public TNetDialogs {
public:
    std::optional<THostChoice> Host;
    std::optional<TJoinChoice> Join;
    // Both stay empty until ShowInvitation fills them, so a test can poll Code to learn that the
    // game is ready to be joined.
    QString Address, Code;
    // Starts as true so that a false seen later must have come from ShowInvitation.
    bool ShownSecure = true;
    std::optional<THostChoice> AskHost(QWidget*) override { return Host; }
    std::optional<TJoinChoice> AskJoin(QWidget*) override { return Join; }
    void ShowInvitation(QWidget*, const QString& ShownAddress, const QString& ShownCode,
                        bool Secure) override {
        Address = ShownAddress;
        Code = ShownCode;
        ShownSecure = Secure;
    }
    std::optional<QString> AskChat(QWidget*) override { return QStringLiteral("hello"); }
};

// One player's window with its own fake desktop. Desktop is declared before Form because the form
// is built on it, and members are destroyed in reverse order, so the desktop outlives the form.
struct TPlayerWindow {
    TFakeDesktop Desktop;
    std::unique_ptr<TMainForm> Form;
    TFakeNetDialogs* Dialogs = nullptr;
    TPlayerWindow() {
        Desktop.Folders = {BuiltPictures()};
        Form = std::make_unique<TMainForm>(Desktop);
        auto dialogs = std::make_unique<TFakeNetDialogs>();
        // Taken before the move, which leaves the local pointer null. The form's NetPlay owns the
        // dialogs, so this pointer must not be used after Form is reset.
        Dialogs = dialogs.get();
        Form->NetPlay->Dialogs = std::move(dialogs);
    }
    // Needs a client, so call it only after this window has hosted or joined.
    TNetGame& Game() { return Form->NetPlay->TheClient()->Game; }
    // Counts recorded steps, not the step on show. An ordinary undo lowers Current and leaves
    // RedoLimit standing, so a zero here means that the steps are really gone.
    std::int32_t Steps() { return Form->Session.Board->RedoLimit; }
    // Point must be a valid index into Points; the -1 that FreePoint gives for no point found is
    // not one.
    void ClickPoint(int Point) {
        const TBoardPoint& p = Form->Session.Board->Points[static_cast<std::size_t>(Point)];
        QTest::mouseClick(Form->boardImage, Qt::LeftButton, Qt::NoModifier,
                          QPoint(p.ScreenX, p.ScreenY));
    }
};

bool WaitFor(const std::function<bool()>& Done) {
    // Runs the event loop between checks, which lets the windows and the service in this process
    // make progress. Gives false if the condition still fails after ten seconds.
    return QTest::qWaitFor(Done, 10000);
}

// A point of the cube that is empty on both boards and visible, to click.
int FreePoint(TPlayerWindow& Window, int From) {
    // Asks this window's board alone, for the side to move. A player out of turn thus gets a point
    // that is legal for the opponent, and a click without effect is down to the turn, not to the
    // point.
    const TBoard& board = *Window.Form->Session.Board;
    for (int p = From; p < board.PointCount; ++p)
        if (board.Position().Colours[static_cast<std::size_t>(p)] == TStone::Empty &&
            board.Refusal(TMove{board.Position().ToMove, p, true}) == TRefusal::None)
            return p;
    return -1;
}

TEST(NetPlay, TwoWindowsPlayAWholeGameOnACubeThroughTheHostsService) {
    ForgetGlobals();
    TPlayerWindow host, guest;
    host.Form->KindGroup->Item(KindFaceCube)->click();
    ASSERT_TRUE(host.Form->Session.Board);
    THostChoice here;
    here.Address = QStringLiteral("127.0.0.1");
    // Port 0 lets the system pick a free port, so the test can check only the start of the address
    // and must take the rest from the invitation.
    here.Port = 0;
    host.Dialogs->Host = here;
    host.Form->NetPlay->HostAction->trigger();
    ASSERT_TRUE(WaitFor([&] { return !host.Dialogs->Code.isEmpty(); }));
    EXPECT_FALSE(host.Dialogs->ShownSecure);
    EXPECT_TRUE(host.Dialogs->Address.startsWith(QStringLiteral("ws://127.0.0.1:")));
    EXPECT_FALSE(host.Form->KindGroup->isEnabled()) << "the shape stays while the game is on";

    guest.Dialogs->Join = TJoinChoice{QUrl(host.Dialogs->Address), host.Dialogs->Code, {}};
    guest.Form->NetPlay->JoinAction->trigger();
    ASSERT_TRUE(WaitFor([&] {
        return guest.Form->NetPlay->TheClient()->Game.Phase == TPhase::Playing &&
               host.Game().Phase == TPhase::Playing;
    }));
    TKind kind{};
    TBoardSize size;
    // The kind is worked out from the board itself and then compared with the selector, as one
    // could change without the other.
    ASSERT_TRUE(KindOfBoard(*guest.Form->Session.Board, kind, size));
    EXPECT_EQ(kind, KindFaceCube) << "the guest's board takes the host's shape";
    EXPECT_EQ(guest.Form->KindGroup->ItemIndex(), KindFaceCube) << "and shows it";
    EXPECT_TRUE(guest.Form->NetPlay->Line->text().contains(UnencryptedWarning()));

    // A click by the player not to move does nothing; the mover's stone reaches both.
    guest.Form->Redraw();
    host.Form->Redraw();
    guest.ClickPoint(FreePoint(guest, 0));
    // There is no event to wait for when nothing should happen; the pause gives a wrongly sent
    // move time to arrive.
    QTest::qWait(200);
    EXPECT_EQ(host.Steps(), 0);
    host.ClickPoint(FreePoint(host, 0));
    ASSERT_TRUE(WaitFor([&] { return host.Steps() == 1 && guest.Steps() == 1; }));
    guest.ClickPoint(FreePoint(guest, 10));
    ASSERT_TRUE(WaitFor([&] { return host.Steps() == 2 && guest.Steps() == 2; }));

    // Black asks to undo with the Undo button; White's window asks its player, who allows it.
    guest.Desktop.QuestionAnswers = {true};
    // It is Black's turn at step 2, so the undo takes back White's answer and Black's own move: 2
    // becomes 0 after a single question.
    host.Form->UndoButton->click();
    ASSERT_TRUE(WaitFor([&] { return host.Steps() == 0 && guest.Steps() == 0; }));
    EXPECT_EQ(guest.Desktop.Questions.size(), 1);

    host.ClickPoint(FreePoint(host, 3));
    ASSERT_TRUE(WaitFor([&] { return guest.Steps() == 1; }));
    // White's connection drops; the window comes back by itself and plays on.
    guest.Form->NetPlay->TheClient()->Drop();
    ASSERT_TRUE(WaitFor([&] { return guest.Form->NetPlay->TheClient()->Connected(); }));
    // Being connected is not enough: each side must also know that the other is present before
    // play goes on.
    ASSERT_TRUE(WaitFor([&] { return guest.Game().PeerPresent && host.Game().PeerPresent; }));
    guest.Form->Redraw();
    guest.ClickPoint(FreePoint(guest, 20));
    ASSERT_TRUE(WaitFor([&] { return host.Steps() == 2; }));

    // Both pass, both agree to the count.
    host.Form->NetPlay->PassAction->trigger();
    ASSERT_TRUE(WaitFor([&] { return guest.Form->NetPlay->PassAction->isEnabled(); }));
    guest.Form->NetPlay->PassAction->trigger();
    ASSERT_TRUE(WaitFor([&] { return host.Game().Phase == TPhase::Counting; }));
    host.Form->NetPlay->AgreeAction->trigger();
    guest.Form->NetPlay->AgreeAction->trigger();
    ASSERT_TRUE(WaitFor([&] {
        return host.Game().Phase == TPhase::Ended && guest.Game().Phase == TPhase::Ended;
    }));
    EXPECT_TRUE(host.Desktop.Messages.last().startsWith(QStringLiteral("The game is over")));
    // The same record in both windows, as Save writes it.
    const std::string date = host.Game().Date;
    // The host's date goes into both texts, so only the games themselves can make them differ.
    EXPECT_EQ(GameText(*host.Form->Session.Board, date), GameText(*guest.Form->Session.Board, date));
    EXPECT_EQ(GameText(*host.Form->Session.Board, date), host.Game().Record());

    guest.Form->NetPlay->LeaveAction->trigger();
    EXPECT_TRUE(guest.Form->KindGroup->isEnabled());
    host.Form.reset();
    guest.Form.reset();
    ForgetGlobals();
}

// On a relay, with the host's clock: both strips show the service's clocks, and while
// counting both boards show the marks either player made.
TEST(NetPlay, AGameMadeOnARelayInvitesToTheRelay) {
    ForgetGlobals();
    TRelayServer relay(TRelayOptions{});
    QString error;
    ASSERT_TRUE(relay.Start(error)) << error.toStdString();
    TPlayerWindow host, guest;
    // 300 seconds for each side, shown as 5:00, with 10 added after a move. Set before hosting,
    // since the game takes its terms from the host's window.
    host.Form->Session.Notes.Terms.Clock = {TClockKind::Fischer, 300, 0, 0, 10};
    THostChoice there;
    there.Relay = relay.Url();
    // The host takes White, which leaves Black and the first move to the guest.
    there.Colour = TStone::White;
    host.Dialogs->Host = there;
    host.Form->NetPlay->HostAction->trigger();
    ASSERT_TRUE(WaitFor([&] { return !host.Dialogs->Code.isEmpty(); }));
    EXPECT_EQ(host.Dialogs->Address, relay.Url().toString());
    EXPECT_EQ(host.Form->NetPlay->TheRelay(), nullptr) << "no service of its own";
    guest.Dialogs->Join = TJoinChoice{QUrl(host.Dialogs->Address), host.Dialogs->Code, {}};
    guest.Form->NetPlay->JoinAction->trigger();
    ASSERT_TRUE(WaitFor([&] { return guest.Game().Phase == TPhase::Playing; }));
    EXPECT_EQ(guest.Game().Seat, TStone::Black);
    // A third window only watches: it sees the game, and its click and Undo change nothing.
    TPlayerWindow watcher;
    watcher.Dialogs->Join = TJoinChoice{QUrl(host.Dialogs->Address), host.Dialogs->Code, {}, true};
    watcher.Form->NetPlay->JoinAction->trigger();
    ASSERT_TRUE(WaitFor([&] { return watcher.Game().Board != nullptr; }));
    EXPECT_TRUE(watcher.Form->NetPlay->Line->text().contains(QStringLiteral("watching")));
    EXPECT_FALSE(watcher.Form->NetPlay->PassAction->isEnabled());
    watcher.Form->Redraw();
    watcher.ClickPoint(FreePoint(watcher, 0));
    watcher.Form->UndoButton->click();
    QTest::qWait(200);
    EXPECT_EQ(host.Steps(), 0);
    EXPECT_FALSE(watcher.Game().HadError) << "nothing was even asked";
    const QString& start = guest.Form->TermsBar->ClockLabel->text();
    EXPECT_TRUE(start.contains(QStringLiteral("Black 5:00")) && start.contains(QStringLiteral("White 5:00")))
        << start.toStdString();
    guest.Form->Redraw();
    const int stone = FreePoint(guest, 0);
    guest.ClickPoint(stone);
    ASSERT_TRUE(WaitFor([&] { return host.Steps() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return watcher.Steps() == 1; }));
    // A watcher whose connection drops comes back by itself, as a player does.
    watcher.Form->NetPlay->TheClient()->Drop();
    // The loss is awaited first; otherwise the next wait could be met by the old connection.
    ASSERT_TRUE(WaitFor([&] { return !watcher.Form->NetPlay->TheClient()->Connected(); }));
    ASSERT_TRUE(WaitFor([&] { return watcher.Form->NetPlay->TheClient()->Connected(); }));
    for (TPlayerWindow* window : {&host, &guest, &watcher}) {
        const QString faces = window->Form->TermsBar->ClockText();
        EXPECT_TRUE(faces.contains(QStringLiteral("\u25b8 White"))) << faces.toStdString();
        // Main is in milliseconds and the division rounds down: 300000 less 400 of thinking plus
        // 10000 is 309600, which gives 309. This holds for thinking times above zero and up to one
        // second.
        EXPECT_EQ(window->Form->Session.Notes.Clock.TimeAt(1, TStone::Black).Main / 1000, 309)
            << "Black's time less its thinking, and ten seconds more";
    }
    host.Form->NetPlay->PassAction->trigger();
    ASSERT_TRUE(WaitFor([&] { return guest.Form->NetPlay->PassAction->isEnabled(); }));
    guest.Form->NetPlay->PassAction->trigger();
    ASSERT_TRUE(WaitFor([&] { return host.Game().Phase == TPhase::Counting; }));
    // The centre of Black's stone, before and after White marks it dead.
    const TBoardPoint& at = host.Form->Session.Board->Points[static_cast<std::size_t>(stone)];
    // Reads the host's coordinates in whichever window it is given, so all the windows must draw
    // the board at the same place and size.
    const auto centre = [&](TPlayerWindow& Window) {
        return Window.Form->boardImage->grab().toImage().pixelColor(at.ScreenX, at.ScreenY);
    };
    host.Form->Redraw();
    guest.Form->Redraw();
    EXPECT_EQ(centre(guest).lightness(), centre(host).lightness());
    EXPECT_LT(centre(host).lightness(), 100) << "a black stone";
    host.ClickPoint(stone);
    EXPECT_TRUE(host.Form->Input->Overlay.Hint.isEmpty()) << "a mark, not a refused stone";
    ASSERT_TRUE(WaitFor([&] { return guest.Game().Dead.size() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return watcher.Game().Dead.size() == 1; }));
    watcher.Form->Redraw();
    for (TPlayerWindow* window : {&host, &guest, &watcher})
        EXPECT_GT(centre(*window).lightness(), 200) << "a white cross over it";
    // The guest resumes play although the host made the mark.
    guest.Form->NetPlay->ResumeAction->trigger();
    ASSERT_TRUE(WaitFor([&] { return host.Game().Phase == TPhase::Playing; }));
    EXPECT_LT(centre(host).lightness(), 100) << "no mark once play resumes";
    watcher.Form.reset();
    host.Form.reset();
    guest.Form.reset();
    ForgetGlobals();
}

} // namespace
