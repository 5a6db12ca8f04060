#include "UpdateCheck.h"

#include "HttpClient.h"
#include "ShellLog.h"
#include "Platform.h"
#include "Preferences.h"
#include "ProgramDir.h"
#include "SettingsFile.h"

#include <QTimer>
#include <iterator>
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
    std::unique_ptr<HttpClient> http; // the thread's; it drops it when done
    std::mutex lock;
    UpdateCheck *owner = nullptr; // where the answer goes; cleared when giving up

    void cancel()
    {
        const std::lock_guard hold(lock);
        if (http)
            http->cancel();
    }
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
    m_running->cancel();
    if (m_thread->wait(kStopWaitMs))
        return;
    // Left to end by itself; a running thread must not be destroyed.  It is
    // kept, with the others given up, for the rest of the program's run (a
    // program gives up a check at most once; nothing here may throw).
    static QThread *givenUp[8] = {};
    static size_t givenUpCount = 0;
    m_thread->setParent(nullptr);
    if (givenUpCount < std::size(givenUp))
        givenUp[givenUpCount++] = m_thread;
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
        // The client's network objects belong to this thread: they are
        // deleted here, before it ends, not left to an event loop that is gone.
        std::unique_ptr<HttpClient> used;
        {
            const std::lock_guard lock(running->lock);
            used = std::move(running->http);
        }
    });
    m_thread->setParent(this);
    m_thread->start();
    // The per-read limit alone lets a server that trickles hold the check for ever.
    QTimer::singleShot(m_timeLimit, this, [running = m_running] { running->cancel(); });
}

} // namespace mirulan::launcher
