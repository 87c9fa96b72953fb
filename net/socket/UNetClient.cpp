/*
 * Keeps one player's WebSocket connection going and turns its text into game events. Open stores
 * the address and the first request, Connect opens the socket, and each successful connection
 * sends either a resume with the token or that first request. Incoming text goes through Arrived,
 * where Game takes an event before the callback sees it. Lost decides from Closing and the game's
 * state whether the timer calls Connect again.
 */
#include "net/socket/UNetClient.h"

#include "net/socket/UJsonMessage.h"

#include <QSslConfiguration>
#include <QTimer>
#include <QWebSocket>

TNetClient::TNetClient() : Socket(std::make_unique<QWebSocket>()), Again(std::make_unique<QTimer>()) {
    Again->setSingleShot(true);
    QObject::connect(Again.get(), &QTimer::timeout, Again.get(), [this] { Connect(); });
    Socket->setMaxAllowedIncomingMessageSize(MaxMessageBytes);
    Socket->setMaxAllowedIncomingFrameSize(MaxMessageBytes);
    QObject::connect(Socket.get(), &QWebSocket::connected, Socket.get(), [this] {
        // Without a seat, First goes out again: this is how someone watching gets the game back
        // after a loss.
        Send(Game.Seated() ? TNetGame::Resume(Game.Token) : First);
        if (ConnectionChanged)
            ConnectionChanged(true);
    });
    QObject::connect(Socket.get(), &QWebSocket::textMessageReceived, Socket.get(),
                     [this](const QString& text) { Arrived(text); });
    QObject::connect(Socket.get(), &QWebSocket::disconnected, Socket.get(), [this] { Lost(); });
    QObject::connect(Socket.get(), qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), Socket.get(),
                     [this](QAbstractSocket::SocketError) {
                         if (Trouble && !Closing)
                             Trouble(Socket->errorString());
                     });
}

TNetClient::~TNetClient() {
    Closing = true;
    // Cut before the abort, so that no handler reaches Lost and the owner's callbacks while the
    // client is being destroyed.
    QObject::disconnect(Socket.get(), nullptr, nullptr, nullptr);
    Socket->abort();
}

void TNetClient::Trust(const QList<QSslCertificate>& Certificates) {
    Trusted = Certificates;
}

void TNetClient::Open(const QUrl& Address, const TRequest& Request) {
    Url = Address;
    First = Request;
    Closing = false;
    Connect();
}

void TNetClient::Connect() {
    if (Closing)
        return;
    if (Url.scheme() == QLatin1String("wss")) {
        // Has to be set before open, since the TLS handshake uses the certificates the socket
        // holds by then.
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificates(Trusted);
        Socket->setSslConfiguration(configuration);
    }
    Socket->open(Url);
}

bool TNetClient::Send(const TRequest& Request) {
    // Nothing is queued: a request made while the connection is down is left to the caller to
    // repeat.
    if (!Connected())
        return false;
    Socket->sendTextMessage(QString::fromUtf8(RequestText(Request)));
    return true;
}

bool TNetClient::Connected() const {
    return Socket->state() == QAbstractSocket::ConnectedState;
}

void TNetClient::Close() {
    Closing = true;
    Again->stop();
    Socket->close();
}

void TNetClient::Drop() {
    // Closing stays as it was, so Lost treats this as an ordinary loss and may start the timer.
    Socket->abort();
}

void TNetClient::Arrived(const QString& Text) {
    TEvent event;
    if (!ReadEvent(Text.toUtf8(), event)) {
        // Unreadable text leaves both the game and the connection as they were.
        if (Trouble)
            Trouble(QStringLiteral("The service sent a message this program cannot read."));
        return;
    }
    if (!Game.Apply(event)) {
        // Out of step with the service: the whole game comes again with the next connection.
        Socket->abort();
        return;
    }
    if (EventArrived)
        EventArrived(event);
}

void TNetClient::Lost() {
    if (ConnectionChanged)
        ConnectionChanged(false);
    // Only a seat, or a game being watched, is worth coming back to; a refused first request
    // is not sent again.
    const bool watching = First.Kind == TRequestKind::Watch && Game.Board;
    if (!Closing && (Game.Seated() || watching))
        Again->start(ReconnectMs);
}
