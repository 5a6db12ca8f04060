#include "UpdateCheck.h"

#include "Platform.h"
#include "Preferences.h"
#include "SettingsFile.h"

namespace mirulan::launcher {

UpdateCheck::UpdateCheck(QObject *parent) : QObject(parent) {}

UpdateCheck::~UpdateCheck()
{
    if (m_thread)
        m_thread->wait();
}

void UpdateCheck::start(const QString &programDir, const QByteArray &publicKey,
                        std::function<void(const QString &)> onNewer)
{
    if (m_thread)
        return; // once per start
    if (!checksForUpdateAtStartUp(SettingsFile(programDir + QStringLiteral("option.ini"))))
        return;
    if (!IsOnline())
        return;
    const VersionCheckRequest request = versionCheckRequest(programDir, publicKey);
    m_thread = QThread::create([this, request, onNewer = std::move(onNewer)] {
        const VersionCheck result = CheckNewVersion(request);
        if (result.newer)
            QMetaObject::invokeMethod(this, [onNewer, latest = result.latest] { onNewer(latest); }, Qt::QueuedConnection);
    });
    m_thread->setParent(this);
    m_thread->start();
}

} // namespace mirulan::launcher
