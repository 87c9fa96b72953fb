/*
 * Runs a relay server on a thread of its own while two clients play through it from the test's
 * thread. Calls to the relay are queued to its thread and block until done, so results pass back
 * without a lock. The clients advance only while WaitFor runs the event loop.
 */
#include "RelayFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>

bool WaitFor(const std::function<bool()>& Done, int Ms) {
    return QTest::qWaitFor(Done, Ms);
}

TRelayThread::TRelayThread(const TRelayOptions& Options) : Context(std::make_unique<QObject>()) {
    Context->moveToThread(&Thread);
    Thread.start();
    // The relay is created on the thread that will run it, since Qt objects belong to the thread
    // that makes them. Url is set only if Start succeeds.
    QMetaObject::invokeMethod(
        Context.get(),
        [this, Options] {
            Relay = std::make_unique<TRelayServer>(Options);
            if (Relay->Start(Error))
                Url = Relay->Url();
        },
        Qt::BlockingQueuedConnection);
}

TRelayThread::~TRelayThread() {
    // The relay goes first, while its event loop still runs; after quit this blocking call might
    // never return.
    QMetaObject::invokeMethod(Context.get(), [this] { Relay.reset(); },
                              Qt::BlockingQueuedConnection);
    Thread.quit();
    Thread.wait();
}

// Must not be called from the relay's own thread, where a blocking queued call would deadlock.
void TRelayThread::OnRelay(const std::function<void(TRelayServer&)>& Work) {
    QMetaObject::invokeMethod(Context.get(), [&] { Work(*Relay); },
                              Qt::BlockingQueuedConnection);
}

int TRelayThread::Connections() {
    int count = 0;
    OnRelay([&](TRelayServer& relay) { count = relay.ConnectionCount(); });
    return count;
}

int TRelayThread::Sockets() {
    int count = 0;
    OnRelay([&](TRelayServer& relay) { count = relay.SocketCount(); });
    return count;
}

int TRelayThread::MostSockets() {
    int count = 0;
    OnRelay([&](TRelayServer& relay) { count = relay.MostSockets(); });
    return count;
}

TRelayOptions TestOptions() {
    TRelayOptions options;
    options.Limits.IdleMs = 1500;
    options.Limits.PingMs = 400;
    options.Limits.HandshakeMs = 1500;
    options.Limits.TickMs = 200;
    options.Limits.MaxPerAddress = 64;
    return options;
}

bool TTwoPlayers::Start(const QUrl& Url, const TNetTerms& Terms) {
    Host.ReconnectMs = Guest.ReconnectMs = 100;
    Host.Open(Url, TNetGame::Create(Terms));
    if (!WaitFor([&] { return Host.Game.Seated(); }))
        return false;
    Guest.Open(Url, TNetGame::Join(Host.Game.Room));
    return WaitFor([&] {
        return Guest.Game.Seated() && Host.Game.Phase == TPhase::Playing &&
               Guest.Game.Phase == TPhase::Playing;
    });
}

TNetClient& TTwoPlayers::ToMove() {
    return Host.Game.MyTurn() ? Host : Guest;
}

bool TTwoPlayers::Move(std::int32_t Point) {
    if (!WaitFor([&] { return Host.Connected() && Guest.Connected(); }, 20000))
        return false;
    // The mover and the count are fixed before sending, since delivery changes both. A refused
    // move adds nothing, so the wait times out and returns false.
    TNetClient& mover = ToMove();
    const std::size_t before = mover.Game.Moves.size();
    if (!mover.Send(Point == NoPoint ? mover.Game.Pass() : mover.Game.Play(Point)))
        return false;
    // Long enough for a loaded machine, and for the relay to be rid of a hostile sender.
    return WaitFor(
        [&] { return Host.Game.Moves.size() == before + 1 && Guest.Game.Moves.size() == before + 1; },
        20000);
}
