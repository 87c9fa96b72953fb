#include "RelayFixture.h"

#include "net/socket/UJsonMessage.h"

#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

TNetTerms CubeTerms() {
    TNetTerms terms;
    terms.Kind = KindFaceCube;
    terms.Size.Size = 3;
    return terms;
}

TEST(Relay, APlayerWhoseConnectionDropsComesBackToTheWholeGame) {
    TRelayThread relay(TestOptions());
    ASSERT_TRUE(relay.Error.isEmpty()) << relay.Error.toStdString();
    TTwoPlayers players;
    ASSERT_TRUE(players.Start(relay.Url, CubeTerms()));
    EXPECT_FALSE(players.Host.Secure());
    ASSERT_TRUE(players.Move(4));
    ASSERT_TRUE(players.Move(10));
    // White's connection falls; Black plays on meanwhile.
    players.Guest.Drop();
    ASSERT_TRUE(WaitFor([&] { return !players.Host.Game.PeerPresent; }));
    ASSERT_TRUE(players.Host.Send(players.Host.Game.Play(20)));
    ASSERT_TRUE(WaitFor([&] {
        return players.Guest.Connected() && players.Guest.Game.Moves.size() == 3 &&
               players.Host.Game.PeerPresent;
    }));
    EXPECT_EQ(players.Guest.Game.Moves, players.Host.Game.Moves);
    // An undo asked and granted, then passes and the count.
    ASSERT_TRUE(players.Host.Send(TNetGame::Simple(TRequestKind::Undo)));
    ASSERT_TRUE(WaitFor([&] { return players.Guest.Game.UndoBy == TStone::Black; }));
    TRequest yes = TNetGame::Simple(TRequestKind::UndoReply);
    yes.Accept = true;
    ASSERT_TRUE(players.Guest.Send(yes));
    ASSERT_TRUE(WaitFor([&] {
        return players.Host.Game.Moves.size() == 2 && players.Guest.Game.Moves.size() == 2;
    }));
    ASSERT_TRUE(players.Move(NoPoint));
    ASSERT_TRUE(players.Move(NoPoint));
    ASSERT_TRUE(WaitFor([&] { return players.Guest.Game.Phase == TPhase::Counting; }));
    ASSERT_TRUE(players.Host.Send(players.Host.Game.Agree()));
    ASSERT_TRUE(players.Guest.Send(players.Guest.Game.Agree()));
    ASSERT_TRUE(WaitFor([&] {
        return players.Host.Game.Phase == TPhase::Ended && players.Guest.Game.Phase == TPhase::Ended;
    }));
    EXPECT_EQ(players.Host.Game.Result, players.Guest.Game.Result);
    EXPECT_FALSE(players.Host.Game.Record().empty());
    EXPECT_EQ(players.Host.Game.Record(), players.Guest.Game.Record());
}

// A certificate for 127.0.0.1, made with openssl for this test only.
struct TTestCertificate {
    QTemporaryDir Folder;
    QString Certificate = Folder.filePath(QStringLiteral("relay.crt"));
    QString Key = Folder.filePath(QStringLiteral("relay.key"));
    bool Make() {
        QProcess openssl;
        openssl.start(QStringLiteral("openssl"),
                      {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                       QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                       QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                       QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                       QStringLiteral("-keyout"), Key, QStringLiteral("-out"), Certificate});
        return openssl.waitForFinished(60000) && openssl.exitCode() == 0;
    }
};

TEST(Relay, WithACertificateTheGameGoesOverTls) {
    TTestCertificate certificate;
    ASSERT_TRUE(certificate.Make());
    TRelayOptions options = TestOptions();
    options.CertificateFile = certificate.Certificate;
    options.KeyFile = certificate.Key;
    TRelayThread relay(options);
    ASSERT_TRUE(relay.Error.isEmpty()) << relay.Error.toStdString();
    ASSERT_EQ(relay.Url.scheme(), QStringLiteral("wss"));

    // A client that does not trust the certificate never reaches the game.
    TNetClient doubter;
    QString trouble;
    doubter.Trouble = [&](const QString& text) { trouble = text; };
    doubter.Open(relay.Url, TNetGame::Create(CubeTerms()));
    EXPECT_TRUE(WaitFor([&] { return !trouble.isEmpty(); }));
    EXPECT_FALSE(doubter.Game.Seated());
    doubter.Close();

    TTwoPlayers players;
    const auto trusted = QSslCertificate::fromPath(certificate.Certificate);
    players.Host.Trust(trusted);
    players.Guest.Trust(trusted);
    ASSERT_TRUE(players.Start(relay.Url, CubeTerms()));
    EXPECT_TRUE(players.Host.Secure());
    ASSERT_TRUE(players.Move(7));
    EXPECT_EQ(players.Guest.Game.Moves, std::vector<std::int32_t>{7});
}

// A raw WebSocket for what no honest client sends.
struct THostile {
    QWebSocket Socket;
    std::vector<TEvent> Heard;
    bool Closed = false;
    explicit THostile(const QUrl& Url) {
        Socket.setMaxAllowedIncomingMessageSize(MaxMessageBytes);
        QObject::connect(&Socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            TEvent event;
            if (ReadEvent(text.toUtf8(), event))
                Heard.push_back(event);
        });
        QObject::connect(&Socket, &QWebSocket::disconnected, [this] { Closed = true; });
        Socket.open(Url);
    }
    bool Open() {
        return WaitFor([&] { return Socket.state() == QAbstractSocket::ConnectedState; });
    }
    bool Refused(TError Error) const {
        for (const TEvent& event : Heard)
            if (event.Kind == TEventKind::Error && event.Error == Error)
                return true;
        return false;
    }
};

// Each hostile sender gets an error or is cut off, and the honest game goes on.
TEST(Relay, HostileSendersAreRefusedAndTheGameGoesOn) {
    TRelayOptions options = TestOptions();
    options.Limits.MaxPerAddress = 16;
    options.Service.MaxRooms = 2;
    // Sending 100 MB keeps this thread, and the honest clients on it, busy for a while.
    options.Limits.IdleMs = 30000;
    TRelayThread relay(options);
    ASSERT_TRUE(relay.Error.isEmpty());
    TTwoPlayers players;
    ASSERT_TRUE(players.Start(relay.Url, CubeTerms()));

    struct Case {
        const char* What;
        std::function<void(THostile&)> Send;
        // The error it hears, or none when only the disconnection answers.
        std::optional<TError> Error;
        bool CutOff;
    };
    const std::string hostToken = players.Host.Game.Token;
    const std::string room = players.Host.Game.Room;
    const auto text = [](THostile& h, const QByteArray& message) {
        h.Socket.sendTextMessage(QString::fromUtf8(message));
    };
    const auto request = [&](const TRequest& r) {
        return [r, text](THostile& h) { text(h, RequestText(r)); };
    };
    const std::vector<Case> cases = {
        {"garbage text", [&](THostile& h) { text(h, "}{ not json \x01"); }, TError::BadMessage,
         true},
        {"a JSON array", [&](THostile& h) { text(h, "[1,2,3]"); }, TError::BadMessage, true},
        {"another version", [&](THostile& h) { text(h, R"({"v":2,"type":"resign"})"); },
         TError::BadVersion, true},
        {"an unknown request", [&](THostile& h) { text(h, R"({"v":1,"type":"win"})"); },
         TError::BadMessage, true},
        {"a point of the wrong type",
         [&](THostile& h) { text(h, R"({"v":1,"type":"play","step":0,"point":"a1"})"); },
         TError::BadMessage, true},
        {"a binary frame", [](THostile& h) { h.Socket.sendBinaryMessage(QByteArray("\x00\xff\x10", 3)); },
         TError::BadMessage, true},
        {"a message of 100 MB",
         [](THostile& h) { h.Socket.sendTextMessage(QString(100 * 1024 * 1024, QChar('a'))); },
         std::nullopt, true},
        {"a guessed token", request(TNetGame::Resume(std::string(32, 'a'))), TError::BadToken,
         false},
        {"a token in use", request(TNetGame::Resume(hostToken)), TError::Seated, false},
        {"a join to the full room", request(TNetGame::Join(room)), TError::UnknownRoom, false},
        {"a move without a seat", request(players.Host.Game.Play(0)), TError::NotSeated, false},
        {"a watcher's move",
         [&](THostile& h) {
             text(h, RequestText(TNetGame::Watch(room)));
             TRequest move = TNetGame::Simple(TRequestKind::Play);
             move.Step = static_cast<std::int32_t>(players.Host.Game.Moves.size());
             move.Point = 40;
             text(h, RequestText(move));
         },
         TError::Watching, false},
        {"a flood",
         [&](THostile& h) {
             for (int i = 0; i < 200; ++i)
                 text(h, RequestText(TNetGame::Simple(TRequestKind::Resign)));
         },
         TError::TooFast, true},
    };
    for (const Case& c : cases) {
        THostile hostile(relay.Url);
        ASSERT_TRUE(hostile.Open()) << c.What;
        c.Send(hostile);
        if (c.Error) {
            EXPECT_TRUE(WaitFor([&] { return hostile.Refused(*c.Error); }, 20000)) << c.What;
        }
        if (c.CutOff) {
            EXPECT_TRUE(WaitFor([&] { return hostile.Closed; }, 20000)) << c.What;
        }
        ASSERT_TRUE(players.Move(players.Host.Game.Moves.size() % 2 == 0
                                     ? static_cast<std::int32_t>(players.Host.Game.Moves.size())
                                     : static_cast<std::int32_t>(players.Host.Game.Moves.size()) + 20))
            << "the game stopped after " << c.What;
    }

    // Requests of a seated player that the referee refuses, over the wire.
    TNetClient& waiting = players.Host.Game.MyTurn() ? players.Guest : players.Host;
    ASSERT_TRUE(waiting.Send(waiting.Game.Play(53)));
    ASSERT_TRUE(WaitFor([&] { return waiting.Game.HadError; }));
    EXPECT_EQ(waiting.Game.LastError.Error, TError::NotYourTurn);
    TNetClient& mover = players.ToMove();
    ASSERT_TRUE(mover.Send(mover.Game.Play(mover.Game.Moves.back())));
    ASSERT_TRUE(WaitFor([&] { return mover.Game.HadError; }));
    EXPECT_EQ(mover.Game.LastError.Error, TError::Illegal);

    // The room bound: one room more is all the service holds.
    // Every hostile connection, once ended, stops counting against the address: more of
    // them than its bound have come and gone.
    EXPECT_TRUE(WaitFor([&] { return relay.Sockets() == 2; })) << relay.Sockets();
    THostile creator(relay.Url), second(relay.Url);
    ASSERT_TRUE(creator.Open() && second.Open());
    text(creator, RequestText(TNetGame::Create(CubeTerms())));
    ASSERT_TRUE(WaitFor([&] { return !creator.Heard.empty(); }));
    text(second, RequestText(TNetGame::Create(CubeTerms())));
    EXPECT_TRUE(WaitFor([&] { return second.Refused(TError::Busy); }));
    ASSERT_TRUE(players.Move(NoPoint));
}

TEST(Relay, SlowAndSilentConnectionsAreClosed) {
    TRelayThread relay(TestOptions());
    ASSERT_TRUE(relay.Error.isEmpty());
    TTwoPlayers players;
    ASSERT_TRUE(players.Start(relay.Url, CubeTerms()));
    const auto trickle = [&](QTcpSocket& socket, const QByteArray& bytes) {
        for (const char byte : bytes) {
            if (socket.state() != QAbstractSocket::ConnectedState)
                return;
            socket.write(&byte, 1);
            WaitFor([] { return false; }, 300);
        }
    };
    // One byte at a time through the handshake: cut off at the handshake's limit.
    QTcpSocket handshake;
    handshake.connectToHost(QHostAddress::LocalHost, relay.Url.port());
    ASSERT_TRUE(handshake.waitForConnected(5000));
    trickle(handshake, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n");
    EXPECT_EQ(handshake.state(), QAbstractSocket::UnconnectedState);

    // Through the handshake at once, then a frame one byte at a time: cut off when idle.
    QTcpSocket frame;
    frame.connectToHost(QHostAddress::LocalHost, relay.Url.port());
    ASSERT_TRUE(frame.waitForConnected(5000));
    frame.write("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    ASSERT_TRUE(WaitFor([&] { return frame.bytesAvailable() > 0; }));
    EXPECT_TRUE(frame.readAll().startsWith("HTTP/1.1 101"));
    trickle(frame, QByteArray("\x81\xfe\x10\x00", 4) + QByteArray(20, 'x'));
    EXPECT_EQ(frame.state(), QAbstractSocket::UnconnectedState);

    // The honest players answer the relay's pings and stay through all of it.
    EXPECT_TRUE(players.Host.Connected() && players.Guest.Connected());
    ASSERT_TRUE(players.Move(3));
}

// Raises this process's soft bound on open files to Needed; false when its hard bound is lower.
bool AllowOpenFiles(rlim_t Needed) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) != 0)
        return false;
    if (files.rlim_cur >= Needed)
        return true;
    if (files.rlim_max != RLIM_INFINITY && files.rlim_max < Needed)
        return false;
    files.rlim_cur = Needed;
    return setrlimit(RLIMIT_NOFILE, &files) == 0;
}

// 10000 connections from one address while a game is on: the relay holds at most its bound
// at any time, ends every one of them (those past the bound at once, those within it at the
// handshake's limit), and the players' game goes on through the flood.
TEST(Relay, TenThousandConnectionsFromOneAddressAreEndedAndTheGameGoesOn) {
    constexpr int Flood = 10000;
    ASSERT_TRUE(AllowOpenFiles(Flood + 1024)) << "the hard bound on open files is too low";
    TRelayOptions options = TestOptions();
    options.Limits.MaxPerAddress = 16;
    // Long enough for the ones within the bound to be seen held on a loaded machine.
    options.Limits.HandshakeMs = 2000;
    TRelayThread relay(options);
    ASSERT_TRUE(relay.Error.isEmpty());
    TTwoPlayers players;
    ASSERT_TRUE(players.Start(relay.Url, CubeTerms()));
    ASSERT_TRUE(players.Move(1));

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(relay.Url.port());
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<pollfd> open;
    for (int i = 0; i < Flood; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0) << std::strerror(errno);
        const int made = ::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        ASSERT_TRUE(made == 0 || errno == EINPROGRESS) << std::strerror(errno);
        open.push_back({fd, POLLIN, 0});
    }
    ASSERT_TRUE(players.Move(2)) << "the game goes on during the flood";

    const auto ended = [&] {
        if (::poll(open.data(), open.size(), 0) > 0)
            std::erase_if(open, [](const pollfd& socket) {
                if (socket.revents == 0)
                    return false;
                char byte = 0;
                const ssize_t got = ::recv(socket.fd, &byte, 1, MSG_DONTWAIT);
                if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    return false;
                ::close(socket.fd);
                return true;
            });
        return open.empty();
    };
    EXPECT_TRUE(WaitFor(ended, 60000)) << open.size() << " connections still open";
    for (const pollfd& socket : open)
        ::close(socket.fd);
    // The relay's own count of the most it held, so that a loaded machine cannot miss them.
    const int most = relay.MostSockets();
    EXPECT_LE(most, 16);
    EXPECT_GT(most, 2);
    ASSERT_TRUE(players.Move(3));
    EXPECT_EQ(relay.Connections(), 2);
}

// The relay program itself, killed with SIGKILL and started again on its store.
struct TRelayProgram {
    QProcess Process;
    quint16 Port = 0;
    bool Start(const QString& Store, quint16 AtPort) {
        Process.setProgram(QStringLiteral(VELTANE_RELAY_PROGRAM));
        Process.setArguments({QStringLiteral("--port"), QString::number(AtPort),
                              QStringLiteral("--store"), Store});
        Process.start();
        if (!Process.waitForStarted(5000))
            return false;
        QByteArray line;
        if (!WaitFor([&] {
                line += Process.readAllStandardOutput();
                return line.contains('\n');
            }))
            return false;
        const QByteArray url = line.mid(line.indexOf("ws://")).trimmed();
        Port = static_cast<quint16>(QUrl(QString::fromUtf8(url)).port());
        return Port != 0;
    }
};

TEST(RelayProgram, KilledAndStartedAgainItLosesNoAcceptedMove) {
    QTemporaryDir folder;
    const QString store = folder.filePath(QStringLiteral("games.sqlite"));
    auto program = std::make_unique<TRelayProgram>();
    ASSERT_TRUE(program->Start(store, 0));
    const quint16 port = program->Port;
    QUrl url(QStringLiteral("ws://127.0.0.1"));
    url.setPort(port);
    TTwoPlayers players;
    ASSERT_TRUE(players.Start(url, CubeTerms()));
    for (const std::int32_t p : {0, 9, 18, 27, NoPoint, 36})
        ASSERT_TRUE(players.Move(p));
    const std::vector<std::int32_t> seen = players.Host.Game.Moves;
    program->Process.kill();
    ASSERT_TRUE(program->Process.waitForFinished(5000));
    EXPECT_EQ(program->Process.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(WaitFor([&] { return !players.Host.Connected() && !players.Guest.Connected(); }));

    program = std::make_unique<TRelayProgram>();
    ASSERT_TRUE(program->Start(store, port));
    // Both clients come back by themselves and resume their seats.
    ASSERT_TRUE(WaitFor([&] { return players.Host.Connected() && players.Guest.Connected(); },
                        10000));
    ASSERT_TRUE(WaitFor([&] { return players.Host.Game.PeerPresent && players.Guest.Game.PeerPresent; }));
    EXPECT_EQ(players.Host.Game.Moves, seen);
    EXPECT_EQ(players.Guest.Game.Moves, seen);
    ASSERT_TRUE(players.Move(45));
    EXPECT_EQ(players.Host.Game.Record(), players.Guest.Game.Record());
    players.Host.Close();
    players.Guest.Close();
    program->Process.kill();
    program->Process.waitForFinished(5000);
}

} // namespace
