#pragma once
// TNetClient: one player's connection to a game service, embedded or a relay: it sends the
// player's requests, keeps the game (TNetGame) from the service's events, and after a
// dropped connection connects again by itself and resumes its seat with the token.
// Lives on the thread of its event loop.

#include "net/UNetGame.h"

#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QTimer;
class QWebSocket;

class TNetClient {
public:
    TNetClient();
    ~TNetClient();
    TNetClient(const TNetClient&) = delete;
    TNetClient& operator=(const TNetClient&) = delete;

    // Certificates trusted beside the system's, for a relay with a certificate of its own.
    void Trust(const QList<QSslCertificate>& Certificates);
    // Connects to a ws:// or wss:// address and sends First (Create, Join or Resume) there;
    // every later connection resumes with the token the service gave.
    void Open(const QUrl& Url, const TRequest& First);
    // Sent at once when connected; refused (false) otherwise.
    bool Send(const TRequest& Request);
    // Ends the connection and stops coming back.
    void Close();
    // Drops the connection as a failing network would; the client comes back by itself.
    void Drop();
    bool Connected() const;
    bool Secure() const { return Url.scheme() == QLatin1String("wss"); }

    TNetGame Game;
    int ReconnectMs = 1000;
    // After the game has taken the event.
    std::function<void(const TEvent&)> EventArrived;
    std::function<void(bool Connected)> ConnectionChanged;
    // The connection failed or a message from the service did not read; for the player.
    std::function<void(const QString&)> Trouble;

private:
    void Connect();
    void Arrived(const QString& Text);
    void Lost();

    std::unique_ptr<QWebSocket> Socket;
    std::unique_ptr<QTimer> Again;
    QList<QSslCertificate> Trusted;
    QUrl Url;
    TRequest First;
    bool Closing = false;
};
