/*
 * Carries an update from the server choice to the restarted dictionary, showing each step through
 * UpdateView. create comes first, since it reads the current version that the descriptor's address
 * is built from. start then fetches and checks the descriptor, makes sure the target directories
 * can be written, transfers the files into update/ and hands over to install. Nothing is installed
 * unless every file arrived. m_cancel is shared by the fetches, the transfer hooks and start, and
 * backToServers clears it for the next run.
 */
#include "UpdateRun.h"

#include "Guard.h"
#include "Http.h"
#include "Installation.h"
#include "Messages.h"
#include "Platform.h"
#include "Preferences.h"
#include "ProgressText.h"
#include "SettingsFile.h"
#include "UpdateLog.h"
#include "UpdateServers.h"
#include "UpdaterTexts.h"
#include "VersionOrder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace mirulan::update {

namespace {

// More than a caption: closeOrCancel compares the current caption with it to tell closing from
// cancelling.
const QString kClose = QStringLiteral("关闭");
const QString kCancelTransfer = QStringLiteral("取消下载");

QString refusalText(DescriptorProblem problem)
{
    switch (problem) {
    case DescriptorProblem::None: break;
    case DescriptorProblem::Unsigned: return kUnsigned;
    case DescriptorProblem::BadSignature: return kBadSignature;
    case DescriptorProblem::Malformed: return kMalformed;
    case DescriptorProblem::OtherProduct: return kOtherProduct;
    case DescriptorProblem::OtherVersion: return kOtherVersion;
    case DescriptorProblem::Expired: return kExpired;
    case DescriptorProblem::UnsafeName:
    case DescriptorProblem::UnsafeDirectory: return kUnsafePath;
    }
    return {};
}

// The message for a set of files not all transferred: the cause that most
// needs the user's hand first.
QString transferRefusal(const QList<TransferFailure> &failures)
{
    // The order of this list decides, not the order of the failures: a timeout on the first file
    // and a full disk on the second give the disk text. Failures not listed here fall through to
    // kIncomplete.
    for (const auto &[failure, text] : {std::pair{TransferFailure::DiskFull, &kDownloadDiskFull},
             std::pair{TransferFailure::Redirected, &kFileRedirected},
             std::pair{TransferFailure::BadHeader, &kFileBadReply},
             std::pair{TransferFailure::TimedOut, &kServerTooSlow}})
        if (failures.contains(failure))
            return *text;
    return kIncomplete;
}

ChannelDictionaryCloser &standardCloser()
{
    // Lives until the process ends, so the plain pointer kept in UpdateEnvironment stays valid;
    // the environment does not own it.
    static ChannelDictionaryCloser closer;
    return closer;
}

} // namespace

UpdateEnvironment UpdateEnvironment::standard(const QString &programDir, const QByteArray &publicKey)
{
    UpdateEnvironment env;
    env.programDir = programDir;
    env.servers = updateServers();
    env.publicKey = publicKey;
    env.product = kProductName;
    env.fetch = [](const QString &url, const FetchRequest &request) -> Fetched {
        Http http;
        HttpRequest get;
        get.url = QUrl(url);
        get.deadline = std::chrono::milliseconds(request.deadlineMs);
        get.maxBody = request.maxBytes;
        // Captures by reference: request and http both outlast the send call below, during which
        // this is asked.
        get.whileWaiting = [&request, &http] {
            if (request.cancelRequested && request.cancelRequested())
                http.cancel();
        };
        HttpResult result = http.send(get);
        switch (result.failure) {
        case HttpFailure::None: return {std::move(result.body), FetchFailure::None, {}};
        case HttpFailure::Cancelled: return {{}, FetchFailure::Cancelled, result.cause};
        case HttpFailure::TooLarge: return {{}, FetchFailure::TooLarge, result.cause};
        case HttpFailure::DeadlinePassed: return {{}, FetchFailure::TimedOut, result.cause};
        case HttpFailure::Redirected:
            return {
                {}, FetchFailure::Redirected, result.cause + QStringLiteral(" to ") + result.head.header("location")};
        case HttpFailure::BadReply: return {{}, FetchFailure::BadReply, result.cause};
        // Whatever has no case of its own becomes Failed, which CheckForUpdate takes as "no
        // signature there" when it asks for the signature.
        default: return {{}, FetchFailure::Failed, result.cause};
        }
    };
    env.today = [] { return QDate::currentDate(); };
    env.closer = &standardCloser();
    return env;
}

// The hooks capture this, so the object must stay at its address while m_transfer can call them.
UpdateRun::UpdateRun(UpdateView &view, UpdateEnvironment environment)
    : m_view(view), m_env(std::move(environment)), m_cancelCaption(kClose)
{
    TransferHooks hooks;
    hooks.cancelRequested = [this] { return m_cancel; };
    hooks.progress = [this](qint64 part, qint64 received) {
        // The percentage is worked out in 64 bits, so large files do not overflow: 300 of 1200
        // bytes give 25. A size of zero shows 0 instead of dividing by it.
        m_view.setProgress(progressText(part, received), part > 0 ? static_cast<int>(received * 100 / part) : 0);
    };
    m_transfer.setHooks(std::move(hooks));
    m_transfer.setTimeLimit(m_env.transferTimeLimitMs);
    m_transfer.setHeaderDeadline(m_env.fileHeaderDeadlineMs);
}

FetchRequest UpdateRun::fetchRequest(qsizetype maxBytes)
{
    FetchRequest request;
    request.maxBytes = maxBytes;
    request.deadlineMs = m_env.descriptorDeadlineMs;
    request.cancelRequested = [this] { return m_cancel; };
    return request;
}

// True means that the user has been told where needed and the server page is back, so the caller
// only has to return. A cancelled fetch goes through backToServers, which also clears m_cancel;
// the other failures go through refuse.
bool UpdateRun::refuseFetch(const QString &url, const Fetched &fetched)
{
    if (fetched.failure == FetchFailure::None)
        return false;
    const QString cause = url + QStringLiteral(": ") + fetched.cause;
    switch (fetched.failure) {
    case FetchFailure::Cancelled:
        qCInfo(lcUpdate).noquote() << "Cancelled:" << cause;
        backToServers();
        break;
    case FetchFailure::TooLarge: refuse(kDescriptorTooLarge, cause); break;
    case FetchFailure::TimedOut: refuse(kDescriptorTimedOut, cause); break;
    case FetchFailure::Redirected: refuse(kDescriptorRedirected, cause); break;
    case FetchFailure::BadReply: refuse(kDescriptorBadReply, cause); break;
    default: refuse(kFetchFailed, cause); break;
    }
    return true;
}

SettingsFile UpdateRun::settings() const
{
    return SettingsFile::forProgramDir(m_env.programDir);
}

bool UpdateRun::create()
{
    const SettingsFile settings = this->settings();
    m_currentVersion = readPreference(settings, preference::version, PreferenceReader::Updater);
    m_cancel = false;
    m_view.showPage(Page::Servers);
    m_view.selectServerRow(0);
    // Sets the base address directly, without counting on the view to report the row it was just
    // given.
    selectServer(0);
    if (readPreference(settings, preference::autoUpdate, PreferenceReader::Updater) != QLatin1String("true"))
        return false;
    const int row = readIntPreference(settings, preference::updateServer, PreferenceReader::Updater);
    // Positions 0 to 2 are accepted. For -1 or 3 the message is shown and row 0, selected above,
    // stays in place for a start by hand.
    if (row < 0 || row > 2) {
        qCWarning(lcUpdate) << "Bad update server position in the settings:" << row;
        reportError(kBadServerIndex.arg(row));
        return false;
    }
    m_view.selectServerRow(row);
    selectServer(row);
    return true;
}

void UpdateRun::selectServer(int row)
{
    // Cleared first, so a row outside the list, -1 included, leaves no address from the earlier
    // choice.
    m_baseAddress.clear();
    if (row >= 0 && row < m_env.servers.size())
        m_baseAddress = update::baseAddress(m_env.servers[row]);
    m_view.setBaseAddress(m_baseAddress);
}

bool UpdateRun::closeOrCancel()
{
    if (m_cancelCaption == kClose)
        return true;
    // Putting the caption back at once makes a second press close the window, even if the transfer
    // has not yet stopped.
    m_cancelCaption = kClose;
    m_view.setCancelCaption(kClose);
    // The flag makes start go back to the server page after its loop, while the call below reaches
    // the transfer that is running now.
    m_cancel = true;
    m_transfer.cancel();
    return false;
}

void UpdateRun::closeRequested()
{
    // Removes the whole section that holds the automatic start setting, not just its key.
    settings().EraseSection(preference::autoUpdate.section.toString());
}

// The user sees only the message; the cause goes to the log.
void UpdateRun::refuse(const QString &message, const QString &cause)
{
    qCWarning(lcUpdate).noquote() << "Update refused:" << message << (cause.isEmpty() ? QString() : "(" + cause + ")");
    showMessage({message, QStringLiteral("错误"), MessageIcon::Error});
    m_view.showPage(Page::Servers);
}

// True only when a newer version is offered and its descriptor is saved; m_descriptor and
// m_fileList are then filled for start.
bool UpdateRun::CheckForUpdate()
{
    // Emptied before anything can fail, so an early return leaves no files from an earlier run.
    m_fileList.clear();
    m_descriptor = {};
    // start appends file names directly to this address, so the slash must be there.
    if (!m_baseAddress.endsWith(QLatin1Char('/'))) {
        m_baseAddress += QLatin1Char('/');
        m_view.setBaseAddress(m_baseAddress);
    }
    const QString address = descriptorAddress(m_baseAddress, m_currentVersion);
    const Fetched fetched = m_env.fetch(address, fetchRequest(kMaxDescriptorBytes));
    if (refuseFetch(address, fetched))
        return false;
    const QByteArray *body = &fetched.body;
    // A signature that is not there leaves the descriptor unsigned; one that
    // could not be fetched in time, or at all, is said as such.
    const QString sigAddress = signatureAddress(address);
    const Fetched signature = m_env.fetch(sigAddress, fetchRequest(kMaxSignatureBytes));
    // Failed is let through: the empty body that comes with it makes checkDescriptor answer
    // Unsigned.
    if (signature.failure != FetchFailure::Failed && refuseFetch(sigAddress, signature))
        return false;
    const DescriptorCheck check
        = checkDescriptor(*body, signature.body, m_env.publicKey, m_env.product, m_env.today(), m_currentVersion);
    if (check.problem != DescriptorProblem::None) {
        refuse(refusalText(check.problem), QStringLiteral("descriptor from ") + address);
        return false;
    }

    // The saved copy, as the dictionary reads it: the reply as received and CR LF.
    const QString saved = m_env.programDir + QStringLiteral("update/update.ini");
    QSaveFile file(saved);
    // The count includes the added CR LF, so a body of 1000 bytes must report 1002. QSaveFile
    // replaces the old update.ini only at commit, so a failure before that leaves the earlier copy
    // as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(*body + "\r\n") != body->size() + 2 || !file.commit()) {
        const QString directory = m_env.programDir + QStringLiteral("update");
        // The directory is blamed only when it exists and refuses new files; other causes get the
        // general text, with the details in the log.
        refuse(QFileInfo(directory).isDir() && !canCreateFilesIn(directory)
                ? kDirectoryReadOnly.arg(QDir::toNativeSeparators(directory))
                : kFetchFailed,
            saved + QStringLiteral(": ") + file.errorString());
        return false;
    }

    m_descriptor = check.descriptor;
    m_view.showVersions(m_descriptor.latestVersion);
    if (isNewerVersion(m_descriptor.latestVersion, m_currentVersion)) {
        m_view.setStepReached(2, true);
        // Leaves only the file sections in the saved copy. m_descriptor was filled from the
        // received bytes, so it is not affected.
        if (!guarded([&] { SettingsFile(saved).EraseSection(QStringLiteral("Version")); })) {
            m_view.showPage(Page::Servers);
            return false;
        }
        for (const UpdateFile &f : m_descriptor.files)
            m_fileList.append(f.name);
        return true;
    }
    showMessage({kNoNewerVersion, QStringLiteral("提示"), MessageIcon::Information});
    m_view.closeWindow();
    return false;
}

void UpdateRun::backToServers()
{
    m_view.setStartEnabled(true);
    m_view.showPage(Page::Servers);
    m_view.setStepReached(1, false);
    m_view.setStepReached(2, false);
    m_cancelCaption = kClose;
    m_view.setCancelCaption(kClose);
    // Left set, the flag would make the next run give up its first fetch.
    m_cancel = false;
}

void UpdateRun::start()
{
    // The run handles window events while it is under way, so a second request can arrive before
    // the first has returned.
    if (m_running)
        return;
    m_running = true;
    // Clears m_running on each way out, exceptions included; otherwise one early return would
    // block every later start.
    struct Done {
        bool &flag;
        ~Done() { flag = false; }
    } done{m_running};

    m_view.setStepReached(1, true);
    m_view.showPage(Page::Progress);
    m_view.setProgress(QString(), 0);
    m_view.clearFiles();
    // A nameless row stands in until the descriptor tells the real files.
    m_view.addFileRow(QString(), kWaiting);
    m_view.processEvents();

    if (!CheckForUpdate())
        return;
    // Nothing is transferred for an installation that could not be written.
    if (refuseUnwritable(installItems()))
        return;

    m_view.clearFiles();
    // From here on closeOrCancel cancels the transfers instead of letting the window close.
    m_cancelCaption = kCancelTransfer;
    m_view.setCancelCaption(kCancelTransfer);
    m_view.setProgress(QString(), 0);
    // m_fileList was filled from m_descriptor.files in the same order, so the index i below is
    // also the row in the view.
    for (const QString &name : m_fileList)
        m_view.addFileRow(name, kWaiting);
    m_view.setStartEnabled(false);
    for (int i = 0; i < m_descriptor.files.size(); ++i)
        m_view.setFileDetails(i, m_descriptor.files[i].datetime, QStringLiteral("更新"));

    bool allDone = true;
    QList<TransferFailure> failures;
    for (int i = 0; i < m_descriptor.files.size(); ++i) {
        const UpdateFile &f = m_descriptor.files[i];
        m_view.setFilePicture(i, kWaiting);
        // Files land directly in update/ whatever their ml says; that directory only matters to
        // the installation. The size and hash come from the signed descriptor.
        const bool ok = m_transfer.TransferFile(
            m_baseAddress + f.name, m_env.programDir + QStringLiteral("update/") + f.name, {f.size, f.sha256});
        m_view.setFilePicture(i, ok ? kDone : kFailed);
        if (!ok) {
            qCWarning(lcUpdate).noquote()
                << "Update file" << f.name << "not transferred:" << transferFailureName(m_transfer.lastFailure())
                << m_transfer.lastCause();
            // The loop goes on after a failure, so the remaining files are still tried and
            // transferRefusal can choose among all the causes.
            failures.append(m_transfer.lastFailure());
        }
        allDone = allDone && ok;
    }

    // Asked before allDone, so files cut off by the user's own cancel bring no error message. A
    // cancel after the last file also stops the installation.
    if (m_cancel) {
        backToServers();
        return;
    }
    if (!allDone) {
        // Nothing is installed from an incomplete set; what arrived stays for the next run.
        const QString message = transferRefusal(failures);
        qCWarning(lcUpdate).noquote() << "Nothing installed:" << message;
        showMessage({message, QStringLiteral("错误"), MessageIcon::Error});
        backToServers();
        return;
    }
    install();
}

QList<InstallItem> UpdateRun::installItems() const
{
    QList<InstallItem> items;
    for (const UpdateFile &f : m_descriptor.files)
        if (f.name != kWaitingUpdaterName)
            items.append({f.name, f.ml});
    return items;
}

bool UpdateRun::refuseUnwritable(const QList<InstallItem> &items)
{
    // An empty answer means that no unwritable directory was found for these items.
    const QString directory = Installation(m_env.programDir).unwritableDirectory(items);
    if (directory.isEmpty())
        return false;
    qCWarning(lcUpdate).noquote() << "Nothing installed: cannot write in" << directory;
    showMessage({kDirectoryReadOnly.arg(directory), QStringLiteral("错误"), MessageIcon::Error});
    backToServers();
    return true;
}

void UpdateRun::install()
{
    const QList<InstallItem> items = installItems();
    // Asked again now: the directory may have changed during the transfers,
    // and the dictionary is not to be closed for nothing.
    if (refuseUnwritable(items))
        return;

    // Without a closer the dictionary counts as not running, and the installation goes ahead.
    const DictionaryCloser::Outcome closed
        = m_env.closer ? m_env.closer->close() : DictionaryCloser::Outcome::NotRunning;
    // Files are not replaced under a dictionary that may still be running.
    if (closed == DictionaryCloser::Outcome::NoAnswer) {
        qCWarning(lcUpdate).noquote() << "Nothing installed: the dictionary did not answer the close request";
        showMessage({kDictionaryNoAnswer, QStringLiteral("错误"), MessageIcon::Error});
        backToServers();
        return;
    }

    const QString dictionary = m_env.programDir + kDictionaryExecutable;
    Installation installation(m_env.programDir);
    if (installation.install(items) != InstallResult::Installed) {
        qCWarning(lcUpdate).noquote() << "Installation failed:" << installation.lastCause();
        const InstallProblem problem = installation.lastProblem();
        showMessage({problem == InstallProblem::DiskFull ? kInstallDiskFull
                : problem == InstallProblem::Link        ? kInstallRefusedLink
                                                         : kInstallFailed,
            QStringLiteral("错误"), MessageIcon::Error});
        // Only a dictionary that this run closed is started again; one that was not running stays
        // that way.
        if (closed == DictionaryCloser::Outcome::Closed)
            shell().startProgram(dictionary); // the old version again
        backToServers();
        return;
    }
    showMessage({kInstalledPrefix + m_descriptor.latestVersion + kInstalledSuffix, QStringLiteral("升级"),
        MessageIcon::Information});
    m_view.showInstalled();
    // Must come before endProgram, which ends this process at once.
    shell().startProgram(dictionary);
    m_view.endProgram();
}

} // namespace mirulan::update
