#include "UpdateCheck.h"

#include "HttpClient.h"
#include "ShellLog.h"
#include "Platform.h"
#include "Preferences.h"
#include "ProgramDir.h"
#include "SettingsFile.h"

#include <QTimer>
#include <mutex>

namespace mirulan::launcher {

namespace {
// How long going waits for a cancelled check.  A cancelled request ends at
// once; only a call the system does not let go of (a name lookup) outlasts
// it, and the program does not wait for that.
constexpr unsigned long kStopWaitMs = 500;
} // namespace

// What the check's thread uses; it keeps its share, so a check that was given
// up touches nothing that has gone.
struct UpdateCheck::Running {
    std::unique_ptr<HttpClient> http;
    std::mutex lock;
    UpdateCheck *owner = nullptr; // where the answer goes; cleared when giving up
};

UpdateCheck::UpdateCheck(QObject *parent, std::chrono::milliseconds timeLimit) : QObject(parent), m_timeLimit(timeLimit)
{
}

UpdateCheck::~UpdateCheck()
{
    if (!m_thread)
        return;
    {
        const std::lock_guard lock(m_running->lock);
        m_running->owner = nullptr;
    }
    m_running->http->cancel();
    if (m_thread->wait(kStopWaitMs))
        return;
    // Left to end by itself; a running thread must not be destroyed.
    m_thread->setParent(nullptr);
}

void UpdateCheck::start(
    const QString &programDir, const QByteArray &publicKey, std::function<void(const QString &)> onNewer)
{
    if (m_thread)
        return; // once per start
    // A package is updated by the package manager, never over its files.
    if (isInstalledLayout(programDir) || !checksForUpdateAtStartUp(SettingsFile::forProgramDir(programDir)))
        return;
    if (!IsOnline())
        return;
    const VersionCheckRequest request = versionCheckRequest(programDir, publicKey);
    m_running = std::make_shared<Running>();
    m_running->http = makeHttpClient(kHttpFilesReadTimeLimit);
    m_running->owner = this;
    m_thread = QThread::create([running = m_running, request, onNewer = std::move(onNewer)] {
        // Nothing may leave the thread: a check that fails, for want of
        // memory too, has found no newer version.
        try {
            const VersionCheck result = CheckNewVersion(request, *running->http);
            const std::lock_guard lock(running->lock);
            if (result.newer && running->owner)
                QMetaObject::invokeMethod(
                    running->owner, [onNewer, latest = result.latest] { onNewer(latest); }, Qt::QueuedConnection);
        } catch (const std::exception &e) {
            qCWarning(lcShell).noquote() << "update check failed:" << e.what();
        }
    });
    m_thread->setParent(this);
    m_thread->start();
    // The per-read limit alone lets a server that trickles hold the check for ever.
    QTimer::singleShot(m_timeLimit, this, [running = m_running] { running->http->cancel(); });
}

} // namespace mirulan::launcher
