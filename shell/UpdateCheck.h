#pragma once

#include "UpdateHandoff.h"

#include <QObject>
#include <QThread>
#include <functional>

namespace mirulan::launcher {

// The start-up check, run off the user-interface thread so that the launcher
// stays responsive while the server answers (or does not, for up to its time
// limits); the offer comes when the answer does.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    explicit UpdateCheck(QObject *parent = nullptr);
    ~UpdateCheck() override; // waits for a check still running

    // With update/auto = "1" and IsOnline: starts the check.  onNewer runs on
    // this object's thread with the latest version when it is newer.
    void start(const QString &programDir, const QByteArray &publicKey, std::function<void(const QString &)> onNewer);

    bool isRunning() const { return m_thread && m_thread->isRunning(); }

private:
    QThread *m_thread = nullptr;
};

} // namespace mirulan::launcher
