#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace mirulan::launcher {

// The per-user local socket over which the updater asks the running
// dictionary to close before it installs.  A request is the line "close N",
// N the time (milliseconds of CLOCK_MONOTONIC) after which it no longer
// holds; the dictionary answers "closed" once the request has been handled
// (the main window has closed), so the updater can wait for that.  A request
// read after its time, or whose sender has hung up, is ignored: the updater
// has given it up.  Only processes of the same user are heard.
QString closeChannelPath(const QString &name); // in the user's runtime directory
QString closeChannelPath(const QString &name, const QString &dir); // empty dir: none

class CloseRequestServer : public QObject {
    Q_OBJECT
public:
    // allowedUid: whose requests are heard; the running user's by default.
    explicit CloseRequestServer(QObject *parent = nullptr);
    CloseRequestServer(uint allowedUid, QObject *parent);
    ~CloseRequestServer() override;

    // Listens at path, replacing a socket file left by a dead copy.  Call only
    // while holding the single-instance guard, so no live copy listens there.
    bool listen(const QString &path);
    QString errorString() const;

    // At most maxPeers are served at once (a newer peer pushes out the one
    // waiting longest) and each must make its request within requestMs of
    // connecting, so idle peers can neither pile up nor keep the door shut.
    void setPeerLimits(int maxPeers, int requestMs);
    int peerCount() const { return int(m_peers.size()); }

Q_SIGNALS:
    // A peer of the same user asked the program to close; handled when the
    // connected slots return.
    void closeRequested();

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);
    void admit(QLocalSocket *socket);

    QLocalServer *m_server;
    uint m_allowedUid;
    QList<QLocalSocket *> m_peers; // being served, oldest first
    int m_maxPeers = 8;
    int m_requestMs = 2000;
};

// The updater's side: asks the copy listening at path to close within
// timeoutMs and waits until it has handled the request (a little longer, for
// a request accepted at the last moment).  False when no copy listens or it
// did not answer; the request has then expired.
bool sendCloseRequest(const QString &path, int timeoutMs = 10000);

} // namespace mirulan::launcher
