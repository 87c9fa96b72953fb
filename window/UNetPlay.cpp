/*
 * Plays a game over the network on the form's own board. Host may start a relay service in this
 * process, Join connects to one elsewhere, and both end in Start, which opens the client. Clicks
 * and menu commands only send requests; the board changes when the answering event reaches
 * Arrived, which brings the form in line with Client->Game through ShowGame or ShowClock. Client
 * being set is what marks a network game as on: it locks the form's own controls until Leave.
 * Update derives the menu items and the status line from that state each time.
 */
#include "window/UNetPlay.h"

#include "game/UGameEnd.h"
#include "window/UControls.h"
#include "window/UDesktop.h"
#include "window/UFormLink.h"
#include "window/UOverlay.h"
#include "window/UQtCanvas.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QNetworkInterface>
#include <QSpinBox>
#include <QSslCertificate>

namespace {

// Any value but Black reads as White, the empty colour too, so callers must first make sure that
// there is a seat or a mover.
QString ColourText(TStone Colour) {
    return Colour == TStone::Black ? QStringLiteral("Black") : QStringLiteral("White");
}

// Where the friend finds this machine: its own addresses when the service listens on all.
QString InvitationAddress(const QUrl& Url, const QString& Listening) {
    // A host name does not parse as an address and so matches none of the three wildcards; its URL
    // is returned unchanged, as for a service on one fixed address.
    const QHostAddress listening(Listening);
    if (listening != QHostAddress::Any && listening != QHostAddress::AnyIPv4 &&
        listening != QHostAddress::AnyIPv6)
        return Url.toString();
    QStringList addresses;
    // Loopback is left out because on the friend's machine it would lead back to that machine.
    // Each remaining IPv4 address gets a copy of the URL, so scheme and port stay the same;
    // several are joined by "or" for the friend to try.
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (!address.isLoopback() && address.protocol() == QAbstractSocket::IPv4Protocol) {
            QUrl there = Url;
            there.setHost(address.toString());
            addresses << there.toString();
        }
    return addresses.isEmpty() ? Url.toString() : addresses.join(QStringLiteral("  or  "));
}

// Keeps the line at the right end of the menu bar as the bar changes size.
class TLinePlace : public QObject {
public:
    // Being a child of the bar, this object is deleted with it, so nobody else has to own it.
    TLinePlace(QWidget* Bar, QLabel* Line) : QObject(Bar), Bar(Bar), Line(Line) {
        Bar->installEventFilter(this);
    }
    void Place() {
        Line->adjustSize();
        Line->move(std::max(0, Bar->width() - Line->width() - 8),
                   std::max(0, (Bar->height() - Line->height()) / 2));
        Line->raise();
    }
    bool eventFilter(QObject*, QEvent* Event) override {
        if (Event->type() == QEvent::Resize)
            Place();
        // Returning false lets the bar handle its resize too; true would swallow the event and
        // leave the menus laid out for the old width.
        return false;
    }

private:
    QWidget* Bar;
    QLabel* Line;
};

// Ends the form with OK and Cancel and runs the dialog; whether OK closed it.
bool Accepted(QDialog& Dialog, QFormLayout& Form) {
    // Adding the row makes the dialog the parent of the buttons. The callers keep the dialog on
    // the stack and read its fields after this returns, while the fields still exist.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    Form.addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    return Dialog.exec() == QDialog::Accepted;
}
} // namespace

QString UnencryptedWarning() {
    return QStringLiteral("Not encrypted: others on the network can read this game.");
}

std::optional<THostChoice> TQtNetDialogs::AskHost(QWidget* Parent) {
    QDialog dialog(Parent);
    dialog.setWindowTitle(QStringLiteral("Host a network game"));
    auto* form = new QFormLayout(&dialog);
    // A fresh choice supplies the default address and port shown in the fields. Cancel returns
    // nothing; what the user typed is not checked here but in Host.
    THostChoice choice;
    auto* relay = new QLineEdit;
    relay->setPlaceholderText(QStringLiteral("empty: this computer"));
    auto* address = new QLineEdit(choice.Address);
    auto* port = new QSpinBox;
    port->setRange(1, 65535);
    port->setValue(choice.Port);
    auto* colour = new QComboBox;
    colour->addItems({QStringLiteral("Black"), QStringLiteral("White")});
    auto* absence = new QSpinBox;
    // From 0 to 10080 minutes, which is a week. The special text replaces the number at the
    // minimum, so 0 reads as never.
    absence->setRange(0, 7 * 24 * 60);
    absence->setSpecialValueText(QStringLiteral("never: the game waits"));
    absence->setSuffix(QStringLiteral(" min"));
    auto* certificate = new QLineEdit;
    auto* key = new QLineEdit;
    form->addRow(QStringLiteral("On a relay (wss://host:port):"), relay);
    form->addRow(QStringLiteral("Listen on:"), address);
    form->addRow(QStringLiteral("Port:"), port);
    form->addRow(QStringLiteral("I play:"), colour);
    form->addRow(QStringLiteral("An absent player loses after:"), absence);
    form->addRow(QStringLiteral("TLS certificate (PEM):"), certificate);
    form->addRow(QStringLiteral("Its key (PEM):"), key);
    if (!Accepted(dialog, *form))
        return std::nullopt;
    // An empty field gives an empty URL, by which Host knows that the service is to run on this
    // computer.
    choice.Relay = QUrl(relay->text().trimmed());
    choice.Address = address->text().trimmed();
    choice.Port = static_cast<quint16>(port->value());
    choice.Colour = colour->currentIndex() == 0 ? TStone::Black : TStone::White;
    // Minutes become seconds: 90 gives 5400, the full week 604800, and 0 stays 0.
    choice.AbsenceSeconds = absence->value() * 60;
    choice.CertificateFile = certificate->text().trimmed();
    choice.KeyFile = key->text().trimmed();
    return choice;
}

std::optional<TJoinChoice> TQtNetDialogs::AskJoin(QWidget* Parent) {
    QDialog dialog(Parent);
    dialog.setWindowTitle(QStringLiteral("Join a network game"));
    auto* form = new QFormLayout(&dialog);
    auto* address = new QLineEdit(QStringLiteral("wss://"));
    auto* code = new QLineEdit;
    auto* certificate = new QLineEdit;
    auto* watch = new QCheckBox(QStringLiteral("Only watch the game"));
    form->addRow(QStringLiteral("Address:"), address);
    form->addRow(QStringLiteral("Invitation code:"), code);
    form->addRow(QStringLiteral("Trust this certificate (PEM):"), certificate);
    form->addRow(watch);
    if (!Accepted(dialog, *form))
        return std::nullopt;
    return TJoinChoice{QUrl(address->text().trimmed()), code->text().trimmed(),
                       certificate->text().trimmed(), watch->isChecked()};
}

void TQtNetDialogs::ShowInvitation(QWidget* Parent, const QString& Address, const QString& Code,
                                   bool Secure) {
    QDialog dialog(Parent);
    dialog.setWindowTitle(QStringLiteral("Invitation"));
    auto* form = new QFormLayout(&dialog);
    auto* address = new QLineEdit(Address);
    auto* code = new QLineEdit(Code);
    // Read-only rather than disabled, so that the address and the code can still be selected and
    // copied.
    address->setReadOnly(true);
    code->setReadOnly(true);
    form->addRow(new QLabel(QStringLiteral("Give your friend the address and the code.")));
    form->addRow(QStringLiteral("Address:"), address);
    form->addRow(QStringLiteral("Invitation code:"), code);
    if (!Secure)
        form->addRow(new QLabel(UnencryptedWarning()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    dialog.exec();
}

std::optional<QString> TQtNetDialogs::AskChat(QWidget* Parent) {
    bool ok = false;
    const QString text = QInputDialog::getText(Parent, QStringLiteral("Say"),
                                               QStringLiteral("To your opponent:"),
                                               QLineEdit::Normal, QString(), &ok);
    // Blank text counts as a cancelled dialog, so no empty message is sent. Longer text is cut to
    // 200 characters after trimming.
    if (!ok || text.trimmed().isEmpty())
        return std::nullopt;
    return text.trimmed().left(200);
}

TNetPlay::TNetPlay(TFormLink& Form, QMenu* GameMenu, QMenuBar* Bar, std::vector<QWidget*> Controls,
                   std::vector<QAction*> Actions)
    : Line(new QLabel(Bar)), Form(Form), Controls(std::move(Controls)),
      Actions(std::move(Actions)) {
    auto* place = new TLinePlace(Bar, Line);
    // Has to be set before Update at the end of the constructor, which calls it; an empty
    // std::function would throw.
    PlaceLine = [place] { place->Place(); };
    GameMenu->addSeparator();
    HostAction = GameMenu->addAction(QStringLiteral("&Host a network game..."));
    JoinAction = GameMenu->addAction(QStringLiteral("&Join a network game..."));
    QMenu* net = GameMenu->addMenu(QStringLiteral("&Network game"));
    PassAction = net->addAction(QStringLiteral("&Pass"));
    UndoAction = net->addAction(QStringLiteral("Ask to &undo"));
    ResignAction = net->addAction(QStringLiteral("&Resign"));
    AgreeAction = net->addAction(QStringLiteral("&Agree to the count"));
    ResumeAction = net->addAction(QStringLiteral("Resume &play"));
    SayAction = net->addAction(QStringLiteral("&Say..."));
    LeaveAction = net->addAction(QStringLiteral("&Leave the network game"));
    // Line is the context object of these connections, so they end when the label is destroyed.
    QObject::connect(HostAction, &QAction::triggered, Line, [this] { Host(); });
    QObject::connect(JoinAction, &QAction::triggered, Line, [this] { Join(); });
    QObject::connect(PassAction, &QAction::triggered, Line, [this] { Pass(); });
    QObject::connect(UndoAction, &QAction::triggered, Line, [this] { TakeUndo(); });
    QObject::connect(ResignAction, &QAction::triggered, Line, [this] { Resign(); });
    QObject::connect(AgreeAction, &QAction::triggered, Line, [this] { AgreeCount(); });
    QObject::connect(ResumeAction, &QAction::triggered, Line, [this] { ResumePlay(); });
    QObject::connect(SayAction, &QAction::triggered, Line, [this] { Say(); });
    QObject::connect(LeaveAction, &QAction::triggered, Line, [this] { Leave(); });
    Update();
}

TNetPlay::~TNetPlay() {
    // The client goes before the service it may be connected to. Unlike Leave, this touches
    // neither the locked controls nor the menu items.
    Client.reset();
    Relay.reset();
}

void TNetPlay::Host() {
    const std::optional<THostChoice> choice = Dialogs->AskHost(&Form.Window());
    if (!choice)
        return;
    // Comes after the dialog, so cancelling it leaves a running network game as it was.
    Leave();
    TNetTerms terms;
    TBoardSize size;
    // The network game takes the shape of the board on screen. Without a board, or with one whose
    // kind is not recognised, it is KindNormal with the default size of TNetTerms.
    if (!Form.Game().Board || !KindOfBoard(*Form.Game().Board, terms.Kind, size))
        terms.Kind = KindNormal;
    else
        terms.Size = size;
    // The komi and clock of the terms agreed last at this screen.
    terms.Komi = Form.Game().Notes.Terms.Komi;
    terms.Clock = Form.Game().Notes.Terms.Clock;
    terms.HostColour = choice->Colour;
    terms.AbsenceLimit = choice->AbsenceSeconds;
    // Makes the first Seated event show the invitation. Join sets it to true, as a guest has
    // nobody to invite.
    Told = false;
    if (!choice->Relay.isEmpty()) {
        const QString scheme = choice->Relay.scheme();
        if (!choice->Relay.isValid() ||
            (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))) {
            Form.TheDesktop().ShowMessage(
                &Form.Window(), QStringLiteral("The relay is ws://host:port or wss://host:port."));
            return;
        }
        // With a relay no service is started and Relay stays empty. The certificate named in the
        // dialog is then the one the client is told to trust.
        HostedOn = choice->Relay;
        Start(choice->Relay, TNetGame::Create(terms), choice->CertificateFile);
        return;
    }
    TRelayOptions options;
    if (!options.Address.setAddress(choice->Address)) {
        Form.TheDesktop().ShowMessage(&Form.Window(),
                                      QStringLiteral("%1 is not an address of this machine.")
                                          .arg(choice->Address));
        return;
    }
    options.Port = choice->Port;
    options.CertificateFile = choice->CertificateFile;
    options.KeyFile = choice->KeyFile;
    const std::filesystem::path data = Form.TheDesktop().DataFolder();
    // Without a data folder StoreFile keeps the default of the options.
    if (!data.empty())
        options.StoreFile = QString::fromStdString((data / "network-games.sqlite").string());
    Relay = std::make_unique<TRelayServer>(options);
    QString error;
    if (!Relay->Start(error)) {
        // The service that did not start is dropped before the message appears; Client is still
        // empty, so the form stays unlocked.
        Relay.reset();
        Form.TheDesktop().ShowMessage(&Form.Window(), error);
        return;
    }
    Relay->StoreFailed = [this](const QString& message) {
        Form.TheDesktop().ShowMessage(&Form.Window(), message);
    };
    // The host's own client reaches its service through loopback.
    QUrl own = Relay->Url();
    own.setHost(QStringLiteral("127.0.0.1"));
    // The service's own URL, not the loopback one, is kept for the invitation: InvitationAddress
    // needs the listening host to tell whether to list this machine's addresses.
    HostedOn = Relay->Url();
    Start(own, TNetGame::Create(terms), choice->CertificateFile);
}

void TNetPlay::Join() {
    const std::optional<TJoinChoice> choice = Dialogs->AskJoin(&Form.Window());
    if (!choice)
        return;
    // The address is checked before Leave, so a mistyped one gives a message and the present
    // network game goes on.
    const QString scheme = choice->Address.scheme();
    if (!choice->Address.isValid() || (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))) {
        Form.TheDesktop().ShowMessage(
            &Form.Window(), QStringLiteral("The address is ws://host:port or wss://host:port."));
        return;
    }
    Leave();
    Told = true;
    HostedOn = choice->Address;
    const std::string code = choice->Code.toStdString();
    // Watching and joining differ in the first request alone; the seat, or its absence, then shows
    // in Client->Game.
    Start(choice->Address, choice->Watch ? TNetGame::Watch(code) : TNetGame::Join(code),
          choice->CertificateFile);
}

void TNetPlay::Start(const QUrl& Url, const TRequest& First, const QString& Certificate) {
    Client = std::make_unique<TNetClient>();
    if (!Certificate.isEmpty())
        Client->Trust(QSslCertificate::fromPath(Certificate));
    // The handlers are set before Open, so nothing the client reports can come too early for them.
    // Callers have run Leave, so no older client is replaced here.
    Client->EventArrived = [this](const TEvent& event) { Arrived(event); };
    Client->ConnectionChanged = [this](bool) { Update(); };
    Client->Trouble = [this](const QString& text) {
        // Before the player has a seat, trouble with the connection is written to the line
        // directly. Afterwards the line belongs to Update, which notes a lost connection itself.
        if (!Client->Game.Seated()) {
            Line->setText(QStringLiteral("Network: ") + text);
            PlaceLine();
        }
    };
    Lock(true);
    Client->Open(Url, First);
    Update();
}

void TNetPlay::Leave() {
    if (Client)
        Client->Close();
    // Client must be empty before Update runs, as Update reads from it whether a network game is
    // on. With no game on, Leave does no more than enable the controls and clear the line.
    Client.reset();
    Relay.reset();
    Lock(false);
    Update();
}

void TNetPlay::Lock(bool Locked) {
    // Unlocking enables everything in both lists and does not bring back an earlier disabled
    // state.
    for (QWidget* control : Controls)
        control->setEnabled(!Locked);
    for (QAction* action : Actions)
        action->setEnabled(!Locked);
}

void TNetPlay::Send(const TRequest& Request) {
    // Without a client the request is dropped without a word. When the client does not take it,
    // the line says so; the request is not kept here, so the player has to repeat the action.
    if (Client && !Client->Send(Request)) {
        Line->setText(QStringLiteral("Network: not connected; trying again"));
        PlaceLine();
    }
}

bool TNetPlay::TakeClick(int X, int Y) {
    // False means no network game, so the click is the form's to handle. True means the click is
    // used up, even when it had no effect, as during the opponent's turn.
    if (!Client)
        return false;
    TSession& session = Form.Game();
    const TNetGame& game = Client->Game;
    // A watcher's click changes nothing.
    if (!session.Board || !game.Board || game.Seat == TStone::Empty)
        return true;
    const std::int32_t point = session.Board->NearestPoint(Form.Image(), X, Y);
    // The move is only sent. It appears on the board when it comes back as a Moved event, so both
    // players see the same order of moves. During the count a click names a point to mark instead.
    if (game.MyTurn()) {
        Send(game.Play(point));
    } else if (game.Phase == TPhase::Counting) {
        TRequest mark = TNetGame::Simple(TRequestKind::Mark);
        mark.Point = point;
        Send(mark);
    }
    return true;
}

bool TNetPlay::TakeUndo() {
    if (!Client)
        return false;
    // A watcher, or a player not yet seated, sends nothing, but the result is still true so that
    // the form does not undo on its own board.
    if (Client->Game.Seat != TStone::Empty)
        Send(TNetGame::Simple(TRequestKind::Undo));
    return true;
}

void TNetPlay::Pass() {
    // The turn is tested here as well as in Update, so a call that does not come from the menu
    // item cannot pass out of turn.
    if (Client && Client->Game.MyTurn())
        Send(Client->Game.Pass());
}

void TNetPlay::Resign() {
    if (Client && Form.TheDesktop().AskQuestion(&Form.Window(), QStringLiteral("Resign this game?")))
        Send(TNetGame::Simple(TRequestKind::Resign));
}

void TNetPlay::AgreeCount() {
    if (Client)
        Send(Client->Game.Agree());
}

void TNetPlay::ResumePlay() {
    if (Client)
        Send(TNetGame::Simple(TRequestKind::ResumePlay));
}

void TNetPlay::Say() {
    if (!Client)
        return;
    if (const std::optional<QString> text = Dialogs->AskChat(&Form.Window())) {
        TRequest chat = TNetGame::Simple(TRequestKind::Chat);
        chat.Text = text->toStdString();
        Send(chat);
    }
}

void TNetPlay::Arrived(const TEvent& Event) {
    // The handlers below read the game rather than the event, and so rely on the client having
    // taken the event into Game before it calls here.
    TNetGame& game = Client->Game;
    switch (Event.Kind) {
    case TEventKind::Seated:
        if (!Told) {
            // Set before the dialog opens: the dialog runs its own event loop, and another Seated
            // event arriving in it would otherwise open a second invitation.
            Told = true;
            Dialogs->ShowInvitation(&Form.Window(), InvitationAddress(HostedOn, HostedOn.host()),
                                    QString::fromStdString(Event.Room), Client->Secure());
        }
        break;
    case TEventKind::Game:
    case TEventKind::Moved:
    case TEventKind::Undone:
        ShowGame();
        break;
    case TEventKind::Counting:
    case TEventKind::Agreed:
    case TEventKind::PlayResumed:
        // These events leave the moves alone, so the board need not be compared or replayed.
        // AfterGameStep may enable controls again, hence the lock after it.
        ShowClock();
        Form.AfterGameStep();
        Lock(true);
        break;
    case TEventKind::UndoAsked:
        // The opponent's request; a watcher is asked nothing.
        if (game.Seat != TStone::Empty && Event.Seat != game.Seat) {
            TRequest reply = TNetGame::Simple(TRequestKind::UndoReply);
            reply.Accept = Form.TheDesktop().AskQuestion(
                &Form.Window(), QStringLiteral("Your opponent asks to take back a move. Allow it?"));
            // A refusal is sent as well, with Accept false, so the asker gets an answer either
            // way.
            Send(reply);
        }
        break;
    case TEventKind::UndoDeclined:
        if (game.Seat != TStone::Empty && Event.Seat != game.Seat)
            Form.TheDesktop().ShowMessage(&Form.Window(),
                                          QStringLiteral("Your opponent keeps the move."));
        break;
    case TEventKind::Ended:
        // The final position is put on the board before the message, which waits for the player to
        // close it.
        ShowGame();
        Form.TheDesktop().ShowMessage(
            &Form.Window(), QStringLiteral("The game is over: %1.")
                                .arg(QString::fromStdString(game.Result)));
        break;
    case TEventKind::Error:
        Line->setText(QStringLiteral("Network: ") +
                      QString::fromStdString(Event.Text.empty() ? std::string(ErrorName(Event.Error))
                                                                : Event.Text));
        PlaceLine();
        // Returns instead of breaking, because Update would at once replace the error on the line
        // with the usual status.
        return;
    default:
        break;
    }
    Update();
}

void TNetPlay::ShowGame() {
    TSession& session = Form.Game();
    const TNetGame& game = Client->Game;
    if (!game.Board)
        return;
    TKind kind{};
    TBoardSize size;
    // KindOfBoard fills kind and size, so it has to stand before the tests that use them; without
    // a board the whole chain stops at its first part.
    const bool sameShape = session.Board && KindOfBoard(*session.Board, kind, size) &&
                           kind == game.Terms.Kind &&
                           ValidSize(kind, size) && session.Board->PointCount == game.Board->PointCount;
    // The form's board follows when it holds the service's moves so far and nothing else.
    bool inStep = sameShape && session.Board->Current == session.Board->RedoLimit &&
                  session.Board->RedoLimit <= static_cast<std::int32_t>(game.Moves.size());
    // Steps count from 1 and moves from 0. With 3 steps on the board and 5 moves from the service,
    // steps 1 to 3 are held against moves 0 to 2, and the loop further down plays moves 3 and 4.
    // After an undo the board has more steps than the service has moves, so it is built anew.
    for (std::int32_t i = 1; inStep && i <= session.Board->RedoLimit; ++i) {
        const TStep& step = session.Board->StepAt(i);
        const std::int32_t move = game.Moves[static_cast<std::size_t>(i - 1)];
        // NoPoint in the list of moves stands for a pass; any other value must be a stone on that
        // very point.
        inStep = move == NoPoint ? step.Action == TAction::Pass
                                 : step.Action == TAction::Stone && step.Point == move;
    }
    if (!inStep) {
        // A board that differs is not repaired step by step: a new one is started and the loop
        // below replays the moves on it. ShowSetup, if set, lets the form show the new kind and
        // size.
        session.MakeBoard(game.Terms.Kind, game.Terms.Size);
        session.StartBoard(TStone::Black);
        if (ShowSetup)
            ShowSetup(game.Terms.Kind, game.Terms.Size);
    }
    // The service keeps the time: the form's own clock must not refuse a move it took.
    session.Notes.Clock = TGameClock();
    // The starting index is read once, so it does not shift as Play lengthens the history. MoverOf
    // derives the colour from the number of moves made before.
    for (std::size_t i = static_cast<std::size_t>(session.Board->RedoLimit); i < game.Moves.size(); ++i)
        session.Play(TMove{MoverOf(i), game.Moves[i], true});
    // The dead stones belong to the final position, so they are confirmed only when the game ended
    // by a count and the board holds exactly the service's moves.
    if (game.Phase == TPhase::Ended && game.Reason == "count" &&
        session.Board->RedoLimit == static_cast<std::int32_t>(game.Moves.size())) {
        TDeadMarks marks;
        marks.Propose(*session.Board, game.Dead);
        marks.Confirm(*session.Board);
    }
    // Puts the service's clock into the notes, in place of the empty one set before the replay, so
    // the redraw that follows finds the current times.
    ShowClock();
    Form.AfterGameStep();
    // What the step enabled again stays locked.
    Lock(true);
    Form.KeepGame();
}

void TNetPlay::ShowClock() {
    TSession& session = Form.Game();
    const TNetGame& game = Client->Game;
    if (!session.Board || !game.Board)
        return;
    // Both ends write the same terms and times into their records.
    session.Notes.Terms = VeltaneTerms();
    session.Notes.Terms.Komi = game.Terms.Komi;
    session.Notes.Terms.Clock = game.Terms.Clock;
    session.Notes.Clock = game.Clock;
}

void TNetPlay::PaintMarks(QPainter& Painter) const {
    const TBoard* board = Form.Game().Board.get();
    if (!Client || !board || Client->Game.Phase != TPhase::Counting)
        return;
    for (const std::int32_t p : Client->Game.Dead)
        if (p >= 0 && p < board->PointCount &&
            board->Position().Colours[static_cast<std::size_t>(p)] != TStone::Empty)
            PaintDeadMark(Painter, *board, p);
}

void TNetPlay::Update() {
    const bool on = Client != nullptr;
    const TNetGame* game = on ? &Client->Game : nullptr;
    // Also protects the lines below: game is null without a client, and playing is then false, so
    // the tests after it are not reached.
    const bool playing = on && game->Seat != TStone::Empty; // not only watching
    PassAction->setEnabled(playing && game->MyTurn());
    UndoAction->setEnabled(playing && game->Phase == TPhase::Playing);
    ResignAction->setEnabled(playing && (game->Phase == TPhase::Playing || game->Phase == TPhase::Counting));
    AgreeAction->setEnabled(playing && game->Phase == TPhase::Counting);
    ResumeAction->setEnabled(playing && game->Phase == TPhase::Counting);
    SayAction->setEnabled(on && game->Seated());
    LeaveAction->setEnabled(on);
    if (!on) {
        Line->clear();
        PlaceLine();
        return;
    }
    QStringList parts;
    parts << QStringLiteral("Network game");
    // A player has a seat; a watcher is known by having a board but no seat. Before the board has
    // arrived neither phrase is shown.
    if (game->Seated())
        parts << QStringLiteral("you are %1").arg(ColourText(game->Seat));
    else if (game->Seat == TStone::Empty && game->Board)
        parts << QStringLiteral("watching");
    if (!Client->Connected())
        parts << QStringLiteral("connecting");
    switch (game->Phase) {
    case TPhase::Waiting: parts << QStringLiteral("waiting for your friend"); break;
    case TPhase::Playing:
        if (!playing)
            parts << QStringLiteral("%1 to move").arg(ColourText(MoverOf(game->Moves.size())));
        else
            parts << (game->MyTurn() ? QStringLiteral("your move") : QStringLiteral("their move"));
        // The test of playing matters, since a watcher's empty seat could equal an UndoBy that
        // names nobody.
        if (playing && game->UndoBy == game->Seat)
            parts << QStringLiteral("undo asked");
        break;
    case TPhase::Counting:
        parts << QStringLiteral("counting: %1 stones marked dead, click a group to change")
                     .arg(game->Dead.size());
        if (game->Agreed[SeatIndex(game->Seat)])
            parts << QStringLiteral("you agreed");
        break;
    case TPhase::Ended: parts << QString::fromStdString(game->Result); break;
    }
    if (game->Seated() && game->Phase != TPhase::Waiting && !game->PeerPresent)
        parts << QStringLiteral("your friend is away");
    // Only the latest message fits on the line; a newer one replaces it. The pair holds the
    // speaker's colour and the text.
    if (!game->Chat.empty())
        parts << QStringLiteral("%1: %2")
                     .arg(ColourText(game->Chat.back().first),
                          QString::fromStdString(game->Chat.back().second));
    if (!Client->Secure())
        parts << UnencryptedWarning();
    // A seated player on an encrypted connection may read: Network game · you are Black · your
    // move. The text changes the label's width, so the line has to be placed again.
    Line->setText(parts.join(QStringLiteral(" · ")));
    PlaceLine();
}
