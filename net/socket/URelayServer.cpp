/*
 * Takes TCP or TLS connections, upgrades them to WebSockets and passes their requests to the game
 * service. A connection goes from Accept, which counts it, through the handshake to Admit, which
 * gives it a number and an entry in Peers. Received limits and reads its messages; the service's
 * answers leave later, in Flush, after the service has flushed its work. Ended removes the peer
 * and tells the service. Stopped and Alive guard the callbacks that can still come during a stop
 * or after destruction. Start has to succeed before the service is used.
 */
#include "net/socket/URelayServer.h"

#include "net/socket/UJsonMessage.h"

#include <QDateTime>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

#include <algorithm>
#include <chrono>

namespace {

// After these errors Refuse ends the connection; after others the player gets the error and may go
// on.
bool ClosesConnection(TError Error) {
    return Error == TError::BadMessage || Error == TError::BadVersion ||
           Error == TError::TooLarge || Error == TError::TooFast || Error == TError::Busy;
}

// The size is checked before anything is read, so a wrong path to a huge file costs no memory. The
// limit is 1048576 bytes, and a file of just that size still passes.
bool ReadPem(const QString& FileName, QByteArray& Text, QString& Error) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1024 * 1024) {
        Error = QStringLiteral("%1 cannot be read").arg(FileName);
        return false;
    }
    Text = file.readAll();
    return true;
}

} // namespace

TRelayServer::TRelayServer(TRelayOptions Options) : Options(std::move(Options)) {}

TRelayServer::~TRelayServer() {
    Stopped = true;
    // Sockets deleted after the relay find it gone.
    *Alive = false;
    // The signals are cut before each delete: a disconnected signal would run Ended, which erases
    // from Peers while this loop walks through it.
    for (auto& [connection, peer] : Peers) {
        QObject::disconnect(peer.Socket, nullptr, nullptr, nullptr);
        delete peer.Socket;
    }
    Peers.clear();
    // The sockets still in their handshakes count down into the tables above as they go.
    Upgrader.reset();
    Listener.reset();
}

// A steady clock, so that setting the system's time neither closes connections as idle nor fills
// their message buckets.
qint64 TRelayServer::Now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Goes from store to certificate to port, and starts the timers last, so a start that fails at an
// earlier step leaves no timer running. Exceptions are turned into Error only around the store and
// the service.
bool TRelayServer::Start(QString& Error) {
    try {
        if (!Options.StoreFile.isEmpty())
            Store = std::make_unique<TGameStore>(Options.StoreFile.toStdString());
        Game = std::make_unique<TGameService>(Store.get(), Options.Service);
        if (const std::size_t damaged = Game->LoadStore(Now()))
            qWarning("veltane-relay: %zu stored games could not be read and are left out",
                     damaged);
    } catch (const std::exception& fault) {
        Error = QString::fromUtf8(fault.what());
        return false;
    }
    const bool hasCertificate = !Options.CertificateFile.isEmpty();
    // True when just one of the two is given: a certificate without a key compares true with false
    // and is refused, while both or neither pass.
    if (hasCertificate != !Options.KeyFile.isEmpty()) {
        Error = QStringLiteral("A certificate needs its key, and a key its certificate.");
        return false;
    }
    if (hasCertificate) {
        QByteArray certificateText, keyText;
        if (!ReadPem(Options.CertificateFile, certificateText, Error) ||
            !ReadPem(Options.KeyFile, keyText, Error))
            return false;
        const auto chain = QSslCertificate::fromData(certificateText, QSsl::Pem);
        // QSslKey has to be told the algorithm, so the text is tried as RSA first and then as an
        // elliptic curve key. Other kinds of key end in the error below.
        QSslKey key(keyText, QSsl::Rsa, QSsl::Pem);
        if (key.isNull())
            key = QSslKey(keyText, QSsl::Ec, QSsl::Pem);
        if (chain.isEmpty() || key.isNull()) {
            Error = QStringLiteral("The certificate or its key is not PEM that TLS can use.");
            return false;
        }
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificateChain(chain);
        configuration.setPrivateKey(key);
        // Players are not asked for a certificate of their own; the relay alone shows one.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(configuration);
        server->setHandshakeTimeout(Options.Limits.HandshakeMs);
        Listener = std::move(server);
        IsSecure = true;
    } else {
        Listener = std::make_unique<QTcpServer>();
    }
    // Non-secure even for wss: TLS belongs to Listener, which hands over sockets already
    // encrypted, and the upgrade only reads and writes through them.
    Upgrader = std::make_unique<QWebSocketServer>(QStringLiteral("veltane-relay"),
                                                  QWebSocketServer::NonSecureMode);
    Upgrader->setHandshakeTimeout(Options.Limits.HandshakeMs);
    Upgrader->setMaxPendingConnections(Options.Limits.MaxConnections);
    Listener->setMaxPendingConnections(Options.Limits.MaxConnections);
    // A burst of connections waits in the kernel's queue rather than being dropped there and
    // tried again a second later; the kernel caps it (somaxconn).
    Listener->setListenBacklogSize(std::clamp(Options.Limits.MaxConnections, 50, 4096));
    // This signal comes when a connection is ready in the queue, with TLS after its handshake, so
    // Accept can take it at once.
    QObject::connect(Listener.get(), &QTcpServer::pendingConnectionAvailable, Listener.get(),
                     [this] { Accept(); });
    QObject::connect(Upgrader.get(), &QWebSocketServer::newConnection, Upgrader.get(),
                     [this] { Admit(); });
    if (!Listener->listen(Options.Address, Options.Port)) {
        Error = QStringLiteral("The relay cannot listen on %1 port %2: %3")
                    .arg(Options.Address.toString())
                    .arg(Options.Port)
                    .arg(Listener->errorString());
        return false;
    }
    Ticker = std::make_unique<QTimer>();
    QObject::connect(Ticker.get(), &QTimer::timeout, Ticker.get(), [this] { Tick(); });
    Ticker->start(Options.Limits.TickMs);
    Pinger = std::make_unique<QTimer>();
    QObject::connect(Pinger.get(), &QTimer::timeout, Pinger.get(), [this] { Ping(); });
    Pinger->start(Options.Limits.PingMs);
    Started = Now();
    return true;
}

quint16 TRelayServer::Port() const {
    // Asks the listener rather than Options, because with port 0 the system chooses the number.
    return Listener ? Listener->serverPort() : 0;
}

QUrl TRelayServer::Url() const {
    QUrl url;
    url.setScheme(IsSecure ? QStringLiteral("wss") : QStringLiteral("ws"));
    url.setHost(Options.Address.toString());
    url.setPort(Port());
    return url;
}

void TRelayServer::Accept() {
    while (Listener->hasPendingConnections()) {
        QTcpSocket* socket = Listener->nextPendingConnection();
        // The WebSocket takes the socket over; it must not go with the listener.
        socket->setParent(nullptr);
        const QString address = socket->peerAddress().toString();
        // Looking up an unknown address creates an entry of 0. The reference is good until that
        // entry is erased, so it is not used after the erase below.
        int& fromThere = PerAddress[address];
        // The counts are those before this connection: with 32 allowed per address, the 32nd finds
        // 31 and enters, the 33rd finds 32 and is cut.
        if (Stopped || Sockets >= Options.Limits.MaxConnections ||
            fromThere >= Options.Limits.MaxPerAddress) {
            socket->abort();
            socket->deleteLater();
            // Removes the entry the lookup has just made, so refused addresses do not pile up in
            // the table.
            if (fromThere == 0)
                PerAddress.erase(address);
            continue;
        }
        ++fromThere;
        Most = std::max(Most, ++Sockets);
        const QString key = address + QLatin1Char(' ') + QString::number(socket->peerPort());
        // The connection counts until its socket goes, or once upgraded its WebSocket (the
        // WebSocket server drops what was connected to the socket it takes over).
        auto counted = std::make_shared<bool>(true);
        // Either the TCP socket's end or the WebSocket's may call this. The shared flag lets the
        // first call count down and makes a later one do nothing; Alive keeps it away from a relay
        // already destroyed.
        const std::function<void()> release = [this, address, counted, alive = Alive] {
            if (!*counted || !*alive)
                return;
            *counted = false;
            --Sockets;
            if (--PerAddress[address] <= 0)
                PerAddress.erase(address);
        };
        // Entered before handleConnection, since Admit finds the handshake by this key once the
        // upgrade is done.
        Handshaking.insert(key, {socket, counted, release});
        QObject::connect(socket, &QObject::destroyed, [this, key, counted, release, alive = Alive] {
            if (!*alive)
                return;
            // A later connection may come from the same port: only this one's entry goes.
            const auto found = Handshaking.find(key);
            if (found != Handshaking.end() && found->Counted == counted)
                Handshaking.erase(found);
            release();
        });
        // The WebSocket handshake has this long, however slowly its bytes come.
        QTimer::singleShot(Options.Limits.HandshakeMs, socket, [this, socket, key] {
            if (Handshaking.contains(key))
                socket->abort();
        });
        Upgrader->handleConnection(socket);
    }
}

void TRelayServer::Admit() {
    while (Upgrader->hasPendingConnections()) {
        QWebSocket* socket = Upgrader->nextPendingConnection();
        const THandshake upgraded =
            Handshaking.take(socket->peerAddress().toString() + QLatin1Char(' ') +
                             QString::number(socket->peerPort()));
        // The TCP socket goes with its WebSocket, and the connection stops counting then.
        QObject::connect(socket, &QObject::destroyed, [upgraded] {
            if (upgraded.Socket)
                upgraded.Socket->deleteLater();
            if (upgraded.Release)
                upgraded.Release();
        });
        // Numbers only count up, so a late callback holding an old one finds no peer instead of
        // somebody else's.
        const TConnection connection = NextConnection++;
        socket->setMaxAllowedIncomingMessageSize(
            static_cast<quint64>(Options.Limits.MaxMessageBytes));
        socket->setMaxAllowedIncomingFrameSize(
            static_cast<quint64>(Options.Limits.MaxMessageBytes));
        const qint64 now = Now();
        // A new connection starts with a full bucket and counts as heard now, so Tick gives it the
        // whole idle time.
        Peers[connection] = {socket, Options.Limits.Burst, now, now};
        QObject::connect(socket, &QWebSocket::textMessageReceived, socket,
                         [this, connection](const QString& text) { Received(connection, text); });
        QObject::connect(socket, &QWebSocket::binaryMessageReceived, socket,
                         [this, connection](const QByteArray&) {
                             Refuse(connection, TError::BadMessage,
                                    "binary messages are not part of the protocol");
                         });
        // A pong keeps a quiet player connected; it refreshes Heard but takes nothing from the
        // message allowance.
        QObject::connect(socket, &QWebSocket::pong, socket, [this, connection] {
            const auto found = Peers.find(connection);
            if (found != Peers.end())
                found->second.Heard = Now();
        });
        QObject::connect(socket, &QWebSocket::disconnected, socket,
                         [this, connection] { Ended(connection); });
        // A closing connection is cut at once: a sender told to stop (a message too large,
        // say) would otherwise keep the relay reading what it goes on sending.
        QObject::connect(socket, &QWebSocket::stateChanged, socket,
                         [socket](QAbstractSocket::SocketState state) {
                             // Queued, so the abort runs after the call that changed the state has
                             // returned, not in the middle of it.
                             if (state == QAbstractSocket::ClosingState)
                                 QMetaObject::invokeMethod(socket, &QWebSocket::abort,
                                                           Qt::QueuedConnection);
                         });
    }
}

void TRelayServer::Received(TConnection Connection, const QString& Text) {
    const auto found = Peers.find(Connection);
    if (found == Peers.end() || Stopped)
        return;
    TPeer& peer = found->second;
    const qint64 now = Now();
    // The bucket fills with time up to Burst; each message takes one.
    peer.Allowance = std::min(Options.Limits.Burst,
                              peer.Allowance + (now - peer.Refilled) *
                                                   Options.Limits.MessagesPerSecond / 1000.0);
    // Moved on at each message, refused ones too, so no stretch of time is counted twice. With the
    // defaults an empty bucket gains 20 * 50 / 1000 = 1 message in 50 ms and is full again, at 40,
    // after 2000 ms.
    peer.Refilled = now;
    peer.Heard = now;
    if (peer.Allowance < 1)
        return Refuse(Connection, TError::TooFast, "more messages than the relay takes");
    peer.Allowance -= 1;
    TRequest request;
    TError error = TError::BadMessage;
    std::string why;
    if (!ReadRequest(Text.toUtf8(), request, error, why))
        return Refuse(Connection, error, why);
    // The answers are not sent from here: they wait in the service until Flush collects them.
    Game->Handle(Connection, request, now);
    ScheduleFlush();
}

void TRelayServer::Refuse(TConnection Connection, TError Error, const std::string& Why) {
    const auto found = Peers.find(Connection);
    if (found == Peers.end())
        return;
    QWebSocket* socket = found->second.Socket;
    // Sent directly, without waiting for a flush, and before the close, so that the reason goes
    // out ahead of the closing frame.
    socket->sendTextMessage(QString::fromUtf8(EventText(ErrorEvent(Error, Why))));
    if (ClosesConnection(Error))
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated,
                      QString::fromUtf8(ErrorName(Error)));
}

void TRelayServer::Ended(TConnection Connection) {
    const auto found = Peers.find(Connection);
    if (found == Peers.end())
        return;
    // Deleted later, because this runs inside a signal of the same socket.
    found->second.Socket->deleteLater();
    Peers.erase(found);
    // While stopping, peers are still removed, but the service hears no more of them.
    if (Stopped)
        return;
    Game->Disconnected(Connection, Now());
    ScheduleFlush();
}

void TRelayServer::Tick() {
    const qint64 now = Now();
    // Collected first and aborted afterwards: an abort can run Ended, which erases from Peers and
    // would spoil the loop. With the default of 90000 ms, silence of exactly that length is still
    // allowed.
    std::vector<QWebSocket*> idle;
    for (const auto& [connection, peer] : Peers)
        if (now - peer.Heard > Options.Limits.IdleMs)
            idle.push_back(peer.Socket);
    for (QWebSocket* socket : idle)
        socket->abort();
    Game->Tick(now);
    ScheduleFlush();
}

void TRelayServer::Ping() {
    for (const auto& [connection, peer] : Peers)
        peer.Socket->ping();
}

void TRelayServer::ScheduleFlush() {
    // However many requests and ticks ask before the event loop comes round, one flush serves them
    // all.
    if (FlushWaiting || Stopped)
        return;
    FlushWaiting = true;
    // After the messages that have arrived together: one store transaction for them all.
    QTimer::singleShot(0, Listener.get(), [this] { Flush(); });
}

void TRelayServer::Flush() {
    // Cleared first, so that work arriving after this flush can schedule the next one.
    FlushWaiting = false;
    if (Stopped)
        return;
    std::vector<TOutgoing> out;
    try {
        out = Game->Flush();
    } catch (const EStoreError& fault) {
        // The batch's answers are never sent when the store fails, so no player is told of
        // something that was not kept. The relay stops before the callback hears of it.
        Stop();
        if (StoreFailed)
            StoreFailed(QString::fromUtf8(fault.what()));
        return;
    }
    for (const TOutgoing& message : out) {
        // A player may have left since the request was handled; the message to that number is then
        // dropped.
        const auto found = Peers.find(message.To);
        if (found != Peers.end())
            found->second.Socket->sendTextMessage(QString::fromUtf8(EventText(message.Event)));
    }
}

void TRelayServer::Stop() {
    // Set before the aborts, so that the Ended calls they cause neither reach the service nor
    // schedule a flush. The sockets are copied out because those calls also erase from Peers.
    Stopped = true;
    Listener->close();
    std::vector<QWebSocket*> sockets;
    for (const auto& [connection, peer] : Peers)
        sockets.push_back(peer.Socket);
    for (QWebSocket* socket : sockets)
        socket->abort();
}
