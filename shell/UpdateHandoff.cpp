/*
 * Asks the update server for a newer version and hands over to the separate updater program.
 * CheckNewVersion saves a descriptor to update/update.ini once checkDescriptor accepts it;
 * prepareUpdater reads the sizes and hashes there to decide whether an updater copy waiting in
 * update/ may replace the one in the program directory. offerUpdate and startUpdaterByHand each
 * write a preference and then start that updater. Paths are made by plain concatenation, so
 * programDir must end in "/".
 */
#include "UpdateHandoff.h"

#include "HttpClient.h"
#include "Installation.h"
#include "Messages.h"
#include "Platform.h"
#include "Preferences.h"
#include "ProductInfo.h"
#include "ProgramDir.h"
#include "ShellLog.h"
#include "SettingsFile.h"
#include "Sha256.h"
#include "UpdateDescriptor.h"
#include "UpdateServers.h"
#include "UpdaterTexts.h"
#include "VersionOrder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace mirulan::launcher {

namespace {

using update::kUpdaterFileName;

// The waiting copy in update/, its name compared without regard to case.
QString waitingCopy(const QString &programDir)
{
    // Listing the directory finds the copy in whatever case its name was written, also where file
    // names are case-sensitive. The name found on disk is kept, and isVerifiedCopy uses it as the
    // section name.
    const QDir dir(programDir + QStringLiteral("update"));
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(kUpdaterFileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

// Complete and what the saved descriptor signed: a copy cut short by a
// cancelled run is left for the updater to resume.
bool isVerifiedCopy(const QString &programDir, const QString &copy)
{
    const SettingsFile saved(programDir + QStringLiteral("update/update.ini"));
    const QString name = QFileInfo(copy).fileName();
    const QString size = saved.ReadString(name, QStringLiteral("size"), QString());
    const QByteArray sha = QByteArray::fromHex(saved.ReadString(name, QStringLiteral("sha256"), QString()).toLatin1());
    // A missing entry fails here: the size is empty, or the hash is not the 32 bytes of a SHA-256.
    // Comparing sizes first spares hashing a copy that is still incomplete.
    if (size.isEmpty() || sha.size() != 32 || QFileInfo(copy).size() != size.toLongLong())
        return false;
    update::Sha256 hash;
    return update::hashFile(copy, -1, hash) && hash.result() == sha;
}

void startUpdater(const QString &programDir)
{
    shell().startProgram(programDir + kUpdaterFileName);
}

} // namespace

void prepareUpdater(const QString &programDir)
{
    if (isInstalledLayout(programDir))
        return; // no updater copy ever waits in a package
    update::recoverInterruptedInstallation(programDir);
    const QString copy = waitingCopy(programDir);
    if (copy.isEmpty() || !isVerifiedCopy(programDir, copy))
        return;
    // The waiting copy is removed only after it has replaced the updater; if that fails it stays
    // for the next call.
    if (update::replaceFile(copy, programDir + kUpdaterFileName))
        QFile::remove(copy);
}

VersionCheckRequest versionCheckRequest(const QString &programDir, const QByteArray &publicKey)
{
    VersionCheckRequest request{programDir, {}, product::version(), publicKey, QDate::currentDate()};
    const QStringList servers = update::updateServers();
    const int n = readIntPreference(SettingsFile::forProgramDir(programDir), preference::updateServer);
    // An index outside the list leaves the server empty, and CheckNewVersion then returns before
    // any request. With three servers, 0 to 2 are valid.
    if (n >= 0 && n < servers.size())
        request.server = servers[n];
    return request;
}

VersionCheck CheckNewVersion(const VersionCheckRequest &request)
{
    // This overload owns its client for one check; UpdateCheck passes its own to the other one, so
    // that it can cancel the check from another thread.
    const std::unique_ptr<HttpClient> http = makeHttpClient(kHttpFilesReadTimeLimit);
    return CheckNewVersion(request, *http);
}

VersionCheck CheckNewVersion(const VersionCheckRequest &request, HttpClient &http)
{
    if (request.server.isEmpty())
        return {};
    const QString address = update::descriptorAddress(update::baseAddress(request.server), request.currentVersion);
    QByteArray body;
    QByteArray signature;
    // Both downloads must succeed. Only HttpError is handled here; other exceptions reach the
    // caller.
    try {
        body = http.getBytes(QUrl(address));
        signature = http.getBytes(QUrl(update::signatureAddress(address)));
        http.disconnect();
    } catch (const HttpError &) {
        return {};
    }
    const update::DescriptorCheck check = update::checkDescriptor(
        body, signature, request.publicKey, product::name(), request.today, request.currentVersion);
    if (check.problem != update::DescriptorProblem::None)
        return {};
    QSaveFile saved(request.programDir + QStringLiteral("update/update.ini"));
    // The signature check needs the body as received, so the CR LF is added only on saving: a body
    // of 100 bytes must report 102 written. QSaveFile leaves the earlier update.ini in place
    // unless the commit succeeds. The descriptor is saved even when its version is not newer.
    if (!saved.open(QIODevice::WriteOnly) || saved.write(body + "\r\n") != body.size() + 2 || !saved.commit())
        return {};
    const QString latest = check.descriptor.latestVersion;
    return {update::isNewerVersion(latest, request.currentVersion), latest};
}

void offerUpdate(const QString &programDir, const QString &latest)
{
    const Message offer{QStringLiteral("系统检测到一个新版本:") + latest + QStringLiteral("，是否现在就进行升级？"),
        QStringLiteral("自动升级"), MessageIcon::Information, MessageButtons::YesNo};
    // Any answer but Yes returns before the settings are touched.
    if (showMessage(offer) != MessageAnswer::Yes)
        return;
    SettingsFile settings = SettingsFile::forProgramDir(programDir);
    writePreference(settings, preference::autoUpdate, QStringLiteral("true"));
    startUpdater(programDir);
}

void startUpdaterByHand(const QString &programDir)
{
    if (isInstalledLayout(programDir)) {
        qCInfo(lcShell) << "online update not offered: the package manager owns" << programDir;
        showMessage({update::kInstalledByPackageManager, QStringLiteral("提示"), MessageIcon::Information});
        return;
    }
    SettingsFile settings = SettingsFile::forProgramDir(programDir);
    writePreference(settings, preference::version, product::version());
    startUpdater(programDir);
}

} // namespace mirulan::launcher
