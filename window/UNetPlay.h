#pragma once
// TNetPlay: the window's network game. Game > Host a network game starts the game service
// inside the program and joins it; Game > Join a network game connects to a host or a relay.
// Both go through one client (net/socket/UNetClient.h). While the game is on, the board shows
// the service's game: a click asks the service for the move, Undo asks the opponent, and the
// controls that would change the game here alone are locked. The dialogs go through a seam.

#include "net/socket/UNetClient.h"
#include "net/socket/URelayServer.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QPainter;
class QWidget;
class TFormLink;

struct THostChoice {
    // A relay to make the game on; empty: the service runs in this window.
    QUrl Relay;
    QString Address = QStringLiteral("0.0.0.0"); // every network of this machine
    quint16 Port = 7724;
    QString CertificateFile, KeyFile; // TLS when both are given
    TStone Colour = TStone::Black;
    std::int32_t AbsenceSeconds = 0;
};

struct TJoinChoice {
    QUrl Address;
    QString Code;
    QString CertificateFile; // a relay's own certificate to trust; empty: the system's
    bool Watch = false;      // only watch the game: no seat, nothing asked
};

class TNetDialogs {
public:
    virtual ~TNetDialogs() = default;
    virtual std::optional<THostChoice> AskHost(QWidget* Parent) = 0;
    virtual std::optional<TJoinChoice> AskJoin(QWidget* Parent) = 0;
    // What the host gives the friend: the address and the invitation code.
    virtual void ShowInvitation(QWidget* Parent, const QString& Address, const QString& Code,
                                bool Secure) = 0;
    virtual std::optional<QString> AskChat(QWidget* Parent) = 0;
};

class TQtNetDialogs : public TNetDialogs {
public:
    std::optional<THostChoice> AskHost(QWidget* Parent) override;
    std::optional<TJoinChoice> AskJoin(QWidget* Parent) override;
    void ShowInvitation(QWidget* Parent, const QString& Address, const QString& Code,
                        bool Secure) override;
    std::optional<QString> AskChat(QWidget* Parent) override;
};

// What the window says when a game goes without TLS.
QString UnencryptedWarning();

class TNetPlay {
public:
    // Adds its items to GameMenu and its line to the corner of Bar; Controls and Actions are
    // what changes the game at this screen alone, locked while a network game is on.
    TNetPlay(TFormLink& Form, QMenu* GameMenu, QMenuBar* Bar, std::vector<QWidget*> Controls,
             std::vector<QAction*> Actions);
    ~TNetPlay();

    std::unique_ptr<TNetDialogs> Dialogs = std::make_unique<TQtNetDialogs>();

    bool Active() const { return Client != nullptr; }
    // The form's click on the board: in a network game it goes to the service (a move, or a
    // mark while counting); true when taken.
    bool TakeClick(int X, int Y);
    // The form's Undo: in a network game a request to the opponent; true when taken.
    bool TakeUndo();
    // While counting, the stones the players have marked dead, as the window's own count
    // marks them.
    void PaintMarks(QPainter& Painter) const;
    // A network game is being counted: a click marks a group rather than plays.
    bool Counting() const { return Client && Client->Game.Phase == TPhase::Counting; }
    // This player's stone is what a click asks for now.
    bool MyTurn() const { return Client && Client->Game.MyTurn(); }

    void Host();
    void Join();
    void Pass();
    void Resign();
    void AgreeCount();
    void ResumePlay();
    void Say();
    void Leave();

    // Shows a board of the service's shape in the form's kind choice and size fields.
    std::function<void(TKind, const TBoardSize&)> ShowSetup;

    TNetClient* TheClient() { return Client.get(); }
    TRelayServer* TheRelay() { return Relay.get(); }
    QLabel* Line; // the network game's state, in the menu bar's corner
    QAction *HostAction, *JoinAction, *PassAction, *UndoAction, *ResignAction, *AgreeAction,
        *ResumeAction, *SayAction, *LeaveAction;

private:
    void Start(const QUrl& Url, const TRequest& First, const QString& Certificate);
    void Arrived(const TEvent& Event);
    // Brings the form's board to the service's game: the new moves, or all of it again.
    void ShowGame();
    // The form's game takes the service's terms and the clocks as the service last gave them.
    void ShowClock();
    void Update();
    void Send(const TRequest& Request);

    TFormLink& Form;
    void Lock(bool Locked);

    std::vector<QWidget*> Controls;
    std::vector<QAction*> Actions;
    std::unique_ptr<TRelayServer> Relay;
    std::unique_ptr<TNetClient> Client;
    std::function<void()> PlaceLine; // at the right end of the menu bar
    bool Told = false; // the host has seen the invitation
    QUrl HostedOn;     // the relay a game was made on, for the invitation
};
