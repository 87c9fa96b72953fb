#pragma once
// TRelayServer: the game service on WebSockets, as the veltane-relay program runs it and as
// the window hosts it. It accepts the connections (bounded in all and per address), reads
// each message through the JSON reader, hands the requests to TGameService and sends the
// answers once the store has them. TLS (wss) whenever it is given a certificate and a key.
// Lives on the thread of the event loop that starts it.

#include "net/UGameService.h"

#include <QHostAddress>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <unordered_map>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QWebSocket;
class QWebSocketServer;

struct TTransportLimits {
    qint64 MaxMessageBytes = MaxRequestBytes;
    int MaxConnections = 20000;
    int MaxPerAddress = 32;
    // Each connection's messages: a bucket of Burst, refilled at MessagesPerSecond.
    double MessagesPerSecond = 20;
    double Burst = 40;
    // A connection that sends no whole message and answers no ping for IdleMs is closed;
    // the service pings every connection every PingMs.
    int IdleMs = 90000;
    int PingMs = 30000;
    // The TLS and WebSocket handshakes, each.
    int HandshakeMs = 10000;
    int TickMs = 1000;
};

struct TRelayOptions {
    QHostAddress Address = QHostAddress::LocalHost;
    quint16 Port = 0; // 0: any free port
    QString StoreFile; // empty: the games live in memory only
    QString CertificateFile, KeyFile; // PEM; both or neither
    TTransportLimits Limits;
    TServiceLimits Service;
};

class TRelayServer {
public:
    explicit TRelayServer(TRelayOptions Options);
    ~TRelayServer();
    TRelayServer(const TRelayServer&) = delete;
    TRelayServer& operator=(const TRelayServer&) = delete;

    // Opens the store, takes its games and listens. False with Error, for a person, when the
    // store, the certificate or the port cannot be had.
    bool Start(QString& Error);
    quint16 Port() const;
    bool Secure() const { return IsSecure; }
    // ws://address:port or wss://address:port.
    QUrl Url() const;
    // WebSocket connections, and accepted TCP connections with or without their handshake.
    int ConnectionCount() const { return static_cast<int>(Peers.size()); }
    int SocketCount() const { return Sockets; }
    // The most sockets held at once since the start.
    int MostSockets() const { return Most; }
    const TGameService& Service() const { return *Game; }
    // Called when the store fails: the relay has stopped, since it could no longer keep what
    // it accepts.
    std::function<void(const QString&)> StoreFailed;

private:
    struct TPeer {
        QWebSocket* Socket = nullptr;
        double Allowance = 0;
        qint64 Refilled = 0, Heard = 0;
    };

    void Accept();
    void Admit();
    void Received(TConnection Connection, const QString& Text);
    void Refuse(TConnection Connection, TError Error, const std::string& Why);
    void Ended(TConnection Connection);
    void Tick();
    void Ping();
    void Flush();
    void ScheduleFlush();
    void Stop();
    qint64 Now() const;

    TRelayOptions Options;
    bool IsSecure = false;
    std::unique_ptr<TGameStore> Store;
    std::unique_ptr<TGameService> Game;
    std::unique_ptr<QTcpServer> Listener;
    std::unique_ptr<QWebSocketServer> Upgrader;
    std::unique_ptr<QTimer> Ticker, Pinger;
    std::unordered_map<TConnection, TPeer> Peers;
    std::unordered_map<QString, int> PerAddress;
    // The sockets not yet upgraded, by "address port", and what ends their count.
    struct THandshake {
        QPointer<QTcpSocket> Socket;
        std::shared_ptr<bool> Counted;
        std::function<void()> Release;
    };
    QHash<QString, THandshake> Handshaking;
    int Sockets = 0; // accepted TCP connections, upgraded or not
    int Most = 0;
    TConnection NextConnection = 1;
    bool FlushWaiting = false;
    bool Stopped = false;
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
    qint64 Started = 0;
};
