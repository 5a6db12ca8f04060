#pragma once

#include "UpdateHandoff.h"

#include <QObject>
#include <QThread>
#include <chrono>
#include <functional>
#include <memory>

namespace mirulan::launcher {

// The whole check, both requests, however slowly the server answers.
inline constexpr std::chrono::milliseconds kUpdateCheckTimeLimit{30000};

// The start-up check, run off the user-interface thread so that the launcher
// stays responsive while the server answers (or does not); the offer comes
// when the answer does.  The check is cut off at its time limit and when this
// object goes, so that a slow or hostile server never keeps the program from
// ending.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    explicit UpdateCheck(QObject *parent = nullptr, std::chrono::milliseconds timeLimit = kUpdateCheckTimeLimit);
    // Cancels a check still running and waits for it only briefly.
    ~UpdateCheck() override;

    // With update/auto = "1" and IsOnline: starts the check.  onNewer runs on
    // this object's thread with the latest version when it is newer.
    void start(const QString &programDir, const QByteArray &publicKey, std::function<void(const QString &)> onNewer);

    bool isRunning() const { return m_thread && m_thread->isRunning(); }

private:
    struct Running;
    std::chrono::milliseconds m_timeLimit;
    std::shared_ptr<Running> m_running; // shared with the check's thread
    QThread *m_thread = nullptr;
};

} // namespace mirulan::launcher
