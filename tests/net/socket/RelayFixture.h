#pragma once
// A relay on its own thread on 127.0.0.1 and players' clients on the test's thread, which
// runs the event loop while it waits.

#include "net/socket/UNetClient.h"
#include "net/socket/URelayServer.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

// Runs the test thread's event loop until Done holds or Ms pass; whether it held.
bool WaitFor(const std::function<bool()>& Done, int Ms = 5000);

class TRelayThread {
public:
    explicit TRelayThread(const TRelayOptions& Options);
    ~TRelayThread();
    // Runs Work on the relay's thread and waits for it.
    void OnRelay(const std::function<void(TRelayServer&)>& Work);
    int Connections();
    int Sockets();
    int MostSockets();

    QUrl Url;
    QString Error;

private:
    QThread Thread;
    std::unique_ptr<QObject> Context;
    std::unique_ptr<TRelayServer> Relay;
};

// Short limits, so that idle and slow connections end within a test.
TRelayOptions TestOptions();

// Two players in one game on the relay at Url: Host made it with Terms, Guest joined.
struct TTwoPlayers {
    TNetClient Host, Guest;
    // False when either could not take its seat.
    bool Start(const QUrl& Url, const TNetTerms& Terms);
    // Whoever is to move plays Point (NoPoint passes); true when both have seen it.
    bool Move(std::int32_t Point);
    TNetClient& ToMove();
};
