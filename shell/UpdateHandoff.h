#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

// The dictionary's side of updating: putting the updater's waiting copy in
// place, the version check against the update server, the offer, and the
// start of the updater.  The updater itself is the program "Update" of the
// program directory.
namespace mirulan {
class HttpClient;
}

namespace mirulan::launcher {

// At the launcher's creation: finishes or rolls back an installation that
// was cut short, then replaces the updater with its waiting copy
// update/Update (name in any case) when that copy is complete and verified
// against the saved descriptor, and deletes the copy.  A copy that cannot be
// put in place stays for the next start.  Nothing is reported.
void prepareUpdater(const QString &programDir);

struct VersionCheck {
    bool newer = false;
    QString latest;
};

// What the check needs, read on the user-interface thread before it runs.
struct VersionCheckRequest {
    QString programDir;
    QString server; // empty when update/updateserver is not 0, 1 or 2 (or not a number)
    QString currentVersion;
    QByteArray publicKey;
    QDate today;
};
VersionCheckRequest versionCheckRequest(const QString &programDir, const QByteArray &publicKey);

// Fetches the current version's signed descriptor, saves it as
// update/update.ini and compares its latest version with the current one.
// Any failure, a descriptor that is not believed included, is "no newer
// version", silently.  Blocks; runs off the user-interface thread.
VersionCheck CheckNewVersion(const VersionCheckRequest &request);
// The same through the caller's client, which another thread may cancel.
VersionCheck CheckNewVersion(const VersionCheckRequest &request, HttpClient &http);

// The offer once a newer version was found: Yes writes autoupdate/auto =
// "true" and starts the updater.
void offerUpdate(const QString &programDir, const QString &latest);

// 智能在线升级 and 在线升级: version/ver = the running version, then the updater.
void startUpdaterByHand(const QString &programDir);

} // namespace mirulan::launcher
