// The network game's figures, through a veltane-relay program on 127.0.0.1 (never another
// address), bounded in games, connections and seconds:
//   bench_net latency [moves]            one game: the time from a move's sending to its
//                                        arrival at the opponent, median and p99
//   bench_net load [games] [seconds]     games of two clients each, every game a move a
//                                        second: p99 latency, the relay's memory per game,
//                                        moves lost or out of order
//   bench_net idle [connections]         connections that only stay: the relay's memory per
//                                        connection and the time to open them all
// VELTANE_RELAY_CORES (a taskset core list) runs the relay on those cores alone.
// Prints figures; never fails on them.

#include "net/socket/UJsonMessage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr int Points = 361; // 19 x 19
// The least time between two moves of the latency game: a connection then sends fewer
// messages a second than the relay's rate limit (20) takes, however fast the answers come.
constexpr qint64 MoveSpacingMs = 60;

void Pump(const std::function<bool()>& Done, qint64 Ms) {
    QElapsedTimer clock;
    clock.start();
    while (!Done() && clock.elapsed() < Ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The relay program with its store in a fresh file, listening on an any free port of 127.0.0.1.
struct TRelay {
    QProcess Process;
    QString Url;
    bool Start(const QStringList& Extra) {
        const QString store = QStringLiteral("/tmp/veltane-bench-%1.sqlite")
                                  .arg(QCoreApplication::applicationPid());
        for (const char* tail : {"", "-wal", "-shm"})
            QFile::remove(store + QLatin1String(tail));
        QStringList arguments = QStringList{QStringLiteral("--port"), QStringLiteral("0"),
                                            QStringLiteral("--store"), store} +
                                Extra;
        // VELTANE_RELAY_CORES=1 pins the relay alone to core 1 (taskset execs it, so the
        // process measured is the relay), while the clients run where this program runs.
        const QString cores = qEnvironmentVariable("VELTANE_RELAY_CORES");
        if (cores.isEmpty()) {
            Process.setProgram(QStringLiteral(VELTANE_RELAY_PROGRAM));
        } else {
            Process.setProgram(QStringLiteral("taskset"));
            arguments = QStringList{QStringLiteral("-c"), cores,
                                    QStringLiteral(VELTANE_RELAY_PROGRAM)} +
                        arguments;
        }
        Process.setArguments(arguments);
        Process.start();
        QByteArray line;
        Pump([&] {
            line += Process.readAllStandardOutput();
            return line.contains('\n');
        }, 10000);
        Url = QString::fromUtf8(line.mid(line.indexOf("ws://")).trimmed());
        return !Url.isEmpty();
    }
    // Resident memory in kB, from /proc.
    long Resident() {
        QFile status(QStringLiteral("/proc/%1/status").arg(Process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').front().toLong();
        return 0;
    }
    ~TRelay() {
        Process.kill();
        Process.waitForFinished(5000);
    }
};

// One player as the benchmark plays it: a socket, the moves seen, and the point it tries next.
struct TPlayer {
    QWebSocket Socket;
    std::string Room, Token;
    TStone Seat = TStone::Empty;
    TPhase Phase = TPhase::Waiting;
    std::int32_t Moves = 0;
    std::int32_t Next = 0; // Black from the corner, White from the far side
    std::vector<bool> Taken = std::vector<bool>(Points); // stones seen played, captures kept
    qint64 SentAt = 0;
    long OutOfOrder = 0, Refused = 0;
    std::function<void(const TEvent&)> Heard;

    TPlayer() {
        QObject::connect(&Socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            TEvent event;
            if (!ReadEvent(text.toUtf8(), event))
                return;
            switch (event.Kind) {
            case TEventKind::Seated:
                Room = event.Room;
                Token = event.Token;
                Seat = event.Seat;
                break;
            case TEventKind::Game:
                Phase = event.Phase;
                Moves = static_cast<std::int32_t>(event.Moves.size());
                break;
            case TEventKind::Moved:
                if (event.Step != Moves)
                    ++OutOfOrder;
                Moves = event.Step + 1;
                if (event.Point >= 0 && event.Point < Points)
                    Taken[static_cast<std::size_t>(event.Point)] = true;
                break;
            case TEventKind::Counting:
                Phase = TPhase::Counting;
                break;
            case TEventKind::Error:
                ++Refused;
                if (std::getenv("VELTANE_BENCH_VERBOSE"))
                    std::fprintf(stderr, "refused: %s %s\n", ErrorName(event.Error).data(),
                                 event.Text.c_str());
                break;
            default:
                break;
            }
            if (Heard)
                Heard(event);
        });
    }
    void Send(const TRequest& Request) {
        Socket.sendTextMessage(QString::fromUtf8(RequestText(Request)));
    }
    bool ToMove() const { return Phase == TPhase::Playing && MoverOf(static_cast<std::size_t>(Moves)) == Seat; }
    bool Connected() const { return Socket.state() == QAbstractSocket::ConnectedState; }
    // The next point in order not seen taken; the relay refuses what the board does not take.
    void Move(qint64 Now) {
        for (int tried = 0; tried < Points && Taken[static_cast<std::size_t>(Next)]; ++tried)
            Next = (Next + 7) % Points;
        TRequest request;
        request.Kind = TRequestKind::Play;
        request.Step = Moves;
        request.Point = Next;
        Next = (Next + 7) % Points;
        SentAt = Now;
        Send(request);
    }
};

struct TGame {
    std::unique_ptr<TPlayer> Black, White;
};

TNetTerms Terms() {
    TNetTerms terms;
    terms.Kind = KindNormal;
    terms.Size = {19, 19, 6, 5};
    return terms;
}

// Opens games of two players each on the relay; false when they do not all start.
bool OpenGames(TRelay& Relay, std::vector<TGame>& Games, int Count) {
    Games.resize(static_cast<std::size_t>(Count));
    for (TGame& game : Games) {
        game.Black = std::make_unique<TPlayer>();
        game.White = std::make_unique<TPlayer>();
        game.White->Next = Points / 2;
        game.Black->Socket.open(QUrl(Relay.Url));
    }
    Pump([&] {
        return std::all_of(Games.begin(), Games.end(), [](const TGame& g) {
            return g.Black->Socket.state() == QAbstractSocket::ConnectedState;
        });
    }, 60000);
    TRequest create;
    create.Kind = TRequestKind::Create;
    create.Terms = Terms();
    for (TGame& game : Games)
        game.Black->Send(create);
    Pump([&] {
        return std::all_of(Games.begin(), Games.end(), [](const TGame& g) { return !g.Black->Room.empty(); });
    }, 60000);
    for (TGame& game : Games)
        game.White->Socket.open(QUrl(Relay.Url));
    Pump([&] {
        return std::all_of(Games.begin(), Games.end(), [](const TGame& g) {
            return g.White->Socket.state() == QAbstractSocket::ConnectedState;
        });
    }, 60000);
    for (TGame& game : Games) {
        TRequest join;
        join.Kind = TRequestKind::Join;
        join.Room = game.Black->Room;
        game.White->Send(join);
    }
    Pump([&] {
        return std::all_of(Games.begin(), Games.end(), [](const TGame& g) {
            return g.White->Phase == TPhase::Playing && g.Black->Phase == TPhase::Playing;
        });
    }, 60000);
    return std::all_of(Games.begin(), Games.end(), [](const TGame& g) {
        return g.White->Phase == TPhase::Playing && g.Black->Phase == TPhase::Playing;
    });
}

double Quantile(std::vector<double> Values, double Q) {
    if (Values.empty())
        return 0;
    std::sort(Values.begin(), Values.end());
    return Values[static_cast<std::size_t>(Q * static_cast<double>(Values.size() - 1))];
}

// Each opponent records the latency of the moves it receives.
void Measure(TGame& Game, QElapsedTimer& Clock, std::vector<double>& Latencies) {
    for (auto [mover, other] : {std::pair{Game.Black.get(), Game.White.get()},
                                std::pair{Game.White.get(), Game.Black.get()}})
        other->Heard = [&Clock, &Latencies, mover](const TEvent& event) {
            if (event.Kind == TEventKind::Moved && event.Seat == mover->Seat)
                Latencies.push_back(static_cast<double>(Clock.nsecsElapsed() - mover->SentAt) / 1e6);
        };
}

int Latency(int Moves) {
    TRelay relay;
    if (!relay.Start({}))
        return 1;
    std::vector<TGame> games;
    if (!OpenGames(relay, games, 1))
        return 1;
    TGame& game = games.front();
    QElapsedTimer clock;
    clock.start();
    std::vector<double> latencies;
    Measure(game, clock, latencies);
    qint64 sentAt = -MoveSpacingMs;
    int tried = 0;
    for (; tried < Moves && game.Black->Phase == TPhase::Playing; ++tried) {
        Pump([&] { return clock.elapsed() - sentAt >= MoveSpacingMs; }, MoveSpacingMs);
        if (!game.Black->Connected() || !game.White->Connected())
            break;
        TPlayer& mover = game.Black->ToMove() ? *game.Black : *game.White;
        const std::int32_t before = mover.Moves;
        const long refused = mover.Refused;
        sentAt = clock.elapsed();
        mover.Move(clock.nsecsElapsed());
        Pump([&] {
            return (game.Black->Moves > before && game.White->Moves > before) ||
                   mover.Refused > refused;
        }, 5000);
    }
    std::printf("latency: %zu moves through the relay on loopback of %d tried, median %.2f ms, "
                "p99 %.2f ms\n",
                latencies.size(), tried, Quantile(latencies, 0.5), Quantile(latencies, 0.99));
    if (tried < Moves && game.Black->Phase == TPhase::Playing) {
        std::printf("latency: the relay closed a player's connection\n");
        return 1;
    }
    return 0;
}

int Load(int Count, int Seconds) {
    TRelay relay;
    if (!relay.Start({QStringLiteral("--per-address"), QString::number(2 * Count + 10),
                      QStringLiteral("--max-connections"), QString::number(2 * Count + 10)}))
        return 1;
    const long empty = relay.Resident();
    std::vector<TGame> games;
    QElapsedTimer opening;
    opening.start();
    if (!OpenGames(relay, games, Count)) {
        std::printf("load: the %d games did not all start\n", Count);
        return 1;
    }
    std::printf("load: %d games (%d clients) opened in %.1f s\n", Count, 2 * Count,
                opening.elapsed() / 1000.0);
    QElapsedTimer clock;
    clock.start();
    std::vector<double> latencies;
    for (TGame& game : games)
        Measure(game, clock, latencies);
    // Each game moves once a second, the games spread evenly over the second.
    long sent = 0;
    std::vector<qint64> due(games.size());
    for (std::size_t i = 0; i < games.size(); ++i)
        due[i] = static_cast<qint64>(i) * 1000 / Count;
    while (clock.elapsed() < Seconds * 1000LL) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const qint64 now = clock.elapsed();
        for (std::size_t i = 0; i < games.size(); ++i)
            if (now >= due[i]) {
                due[i] += 1000;
                TPlayer& mover = games[i].Black->ToMove() ? *games[i].Black : *games[i].White;
                if (mover.Phase == TPhase::Playing) {
                    mover.Move(clock.nsecsElapsed());
                    ++sent;
                }
            }
    }
    Pump([] { return false; }, 2000);
    const long loaded = relay.Resident();
    long outOfOrder = 0, refused = 0, behind = 0;
    for (const TGame& game : games) {
        outOfOrder += game.Black->OutOfOrder + game.White->OutOfOrder;
        refused += game.Black->Refused + game.White->Refused;
        behind += game.Black->Moves != game.White->Moves;
    }
    std::printf("load: %ld moves sent in %d s, %zu arrived at the opponent; p50 %.2f ms, "
                "p99 %.2f ms, max %.2f ms\n",
                sent, Seconds, latencies.size(), Quantile(latencies, 0.5),
                Quantile(latencies, 0.99), Quantile(latencies, 1.0));
    std::printf("load: out of order %ld, games whose players disagree %ld, refused (illegal "
                "points tried) %ld\n",
                outOfOrder, behind, refused);
    std::printf("load: relay resident memory %ld kB empty, %ld kB with the games: %.1f kB a game\n",
                empty, loaded, static_cast<double>(loaded - empty) / Count);
    return 0;
}

int Idle(int Count) {
    // Two descriptors a connection on this side, one on the relay's, with room to spare.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(2 * Count + 1024));
    setrlimit(RLIMIT_NOFILE, &limit);
    TRelay relay;
    if (!relay.Start({QStringLiteral("--per-address"), QString::number(Count + 10),
                      QStringLiteral("--max-connections"), QString::number(Count + 10)}))
        return 1;
    const long empty = relay.Resident();
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < Count; ++i) {
        sockets.push_back(std::make_unique<QWebSocket>());
        sockets.back()->open(QUrl(relay.Url));
        if (i % 200 == 199)
            QCoreApplication::processEvents();
    }
    const auto open = [&] {
        return std::count_if(sockets.begin(), sockets.end(), [](const auto& s) {
            return s->state() == QAbstractSocket::ConnectedState;
        });
    };
    Pump([&] { return open() == Count; }, 120000);
    const double seconds = clock.elapsed() / 1000.0;
    Pump([] { return false; }, 3000);
    const long loaded = relay.Resident();
    std::printf("idle: %ld of %d connections open after %.1f s (descriptor limit %lu); relay "
                "%ld kB empty, %ld kB with them: %.2f kB a connection; still open after 3 s: %ld\n",
                static_cast<long>(open()), Count, seconds,
                static_cast<unsigned long>(limit.rlim_cur), empty, loaded,
                static_cast<double>(loaded - empty) / Count, static_cast<long>(open()));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QString mode = arguments.value(1, QStringLiteral("latency"));
    const auto number = [&](int Index, int Default, int Most) {
        bool ok = false;
        const int value = arguments.value(Index).toInt(&ok);
        return ok && value > 0 ? std::min(value, Most) : Default;
    };
    if (mode == QLatin1String("latency"))
        return Latency(number(2, 300, 5000));
    if (mode == QLatin1String("load"))
        return Load(number(2, 1000, 2000), number(3, 30, 120));
    if (mode == QLatin1String("idle"))
        return Idle(number(2, 10000, 20000));
    std::fprintf(stderr, "usage: bench_net latency [moves] | load [games] [seconds] | idle [connections]\n");
    return 2;
}
