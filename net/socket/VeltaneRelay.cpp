// veltane-relay: the network game's service alone, for a machine both players reach.

#include "net/socket/URelayServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>
#include <sys/resource.h>

namespace {

// An option that was not given leaves Value untouched and counts as success, so the caller's
// default stands. Both bounds are allowed values. Text that is no number, or a number out of
// range, prints the range and also leaves Value alone.
bool ReadNumber(const QCommandLineParser& Parser, const QString& Name, int Low, int High,
                int& Value) {
    if (!Parser.isSet(Name))
        return true;
    bool ok = false;
    const int number = Parser.value(Name).toInt(&ok);
    if (!ok || number < Low || number > High) {
        std::fprintf(stderr, "veltane-relay: --%s takes a number from %d to %d\n",
                     qPrintable(Name), Low, High);
        return false;
    }
    Value = number;
    return true;
}

} // namespace

// Exits with 2 for a bad argument, and with 1 when the relay cannot start or its store fails
// later.
int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("veltane-relay"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELTANE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "The service of Veltane's network game: holds the games, checks every move and "
        "keeps the games in its store."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {QStringLiteral("address"), QStringLiteral("Listen on this address (127.0.0.1)."),
         QStringLiteral("address"), QStringLiteral("127.0.0.1")},
        {QStringLiteral("port"), QStringLiteral("Listen on this port (7724; 0 for any)."),
         QStringLiteral("port"), QStringLiteral("7724")},
        {QStringLiteral("store"), QStringLiteral("Keep the games in this SQLite file."),
         QStringLiteral("file")},
        {QStringLiteral("certificate"), QStringLiteral("TLS certificate chain, PEM."),
         QStringLiteral("file")},
        {QStringLiteral("key"), QStringLiteral("The certificate's private key, PEM."),
         QStringLiteral("file")},
        {QStringLiteral("max-connections"), QStringLiteral("Connections in all (20000)."),
         QStringLiteral("count")},
        {QStringLiteral("per-address"), QStringLiteral("Connections from one address (32)."),
         QStringLiteral("count")},
        {QStringLiteral("max-games"), QStringLiteral("Games held at once (20000)."),
         QStringLiteral("count")},
        {QStringLiteral("idle"), QStringLiteral("Seconds of silence before a connection is "
                                                "closed (90)."),
         QStringLiteral("seconds")},
    });
    // Answers --help and --version and reports unknown options by itself, ending the program in
    // those cases.
    parser.process(application);

    TRelayOptions options;
    if (!options.Address.setAddress(parser.value(QStringLiteral("address")))) {
        std::fprintf(stderr, "veltane-relay: --address takes an IP address\n");
        return 2;
    }
    // These go through int variables because their fields have other types or units; the two
    // connection limits are ints and are written in place.
    int port = 7724, idle = 90, games = static_cast<int>(options.Service.MaxRooms);
    // Stops at the first bad number, so one message is printed even when several are wrong.
    if (!ReadNumber(parser, QStringLiteral("port"), 0, 65535, port) ||
        !ReadNumber(parser, QStringLiteral("max-connections"), 1, 1000000,
                    options.Limits.MaxConnections) ||
        !ReadNumber(parser, QStringLiteral("per-address"), 1, 1000000,
                    options.Limits.MaxPerAddress) ||
        !ReadNumber(parser, QStringLiteral("max-games"), 1, 10000000, games) ||
        !ReadNumber(parser, QStringLiteral("idle"), 2, 86400, idle))
        return 2;
    options.Port = static_cast<quint16>(port);
    options.Service.MaxRooms = static_cast<std::size_t>(games);
    options.Limits.IdleMs = idle * 1000;
    // Three pings fit into the idle time: 90 seconds gives 90000 ms and a ping every 30000. The
    // floor of a second matters for short times: 2 seconds would give 666 ms and gets 1000.
    options.Limits.PingMs = std::max(1000, idle * 1000 / 3);
    // These three have no default, so an option left out gives an empty string, which the relay
    // takes as games in memory only, or as no TLS.
    options.StoreFile = parser.value(QStringLiteral("store"));
    options.CertificateFile = parser.value(QStringLiteral("certificate"));
    options.KeyFile = parser.value(QStringLiteral("key"));

    // A connection takes a descriptor: as many as the system lets this program have.
    rlimit files{};
    // Raises the soft limit to the hard one, which needs no special rights. A failure is no reason
    // to stop: the relay then runs with the limit it has.
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }
    TRelayServer relay(options);
    // Set before Start, so it is in place before the event loop can run the first flush. The exit
    // ends exec below, which returns 1.
    relay.StoreFailed = [](const QString& message) {
        std::fprintf(stderr, "veltane-relay: %s\n", qPrintable(message));
        QCoreApplication::exit(1);
    };
    QString error;
    if (!relay.Start(error)) {
        std::fprintf(stderr, "veltane-relay: %s\n", qPrintable(error));
        return 1;
    }
    if (!relay.Secure())
        std::fprintf(stderr, "veltane-relay: no certificate given: the games go unencrypted\n");
    if (options.StoreFile.isEmpty())
        std::fprintf(stderr, "veltane-relay: no --store given: the games end with the relay\n");
    // Printed after Start, so with --port 0 it shows the port really taken. The flush gets the
    // line out at once when the output is a pipe or a file, since exec does not return until the
    // relay ends.
    std::printf("veltane-relay: listening on %s\n", qPrintable(relay.Url().toString()));
    std::fflush(stdout);
    return application.exec();
}
