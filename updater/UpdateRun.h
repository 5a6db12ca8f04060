#pragma once

#include "DictionaryCloser.h"
#include "FileTransfer.h"
#include "Installation.h"
#include "SettingsFile.h"
#include "UpdateDescriptor.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace mirulan::update {

enum class Page { Servers, Progress }; // "Default" and "nextpage"
enum FilePicture { kWaiting = 0, kDone = 1, kFailed = 2 };

// What the update run does to the window; the window implements it, tests
// record it.
class UpdateView {
public:
    virtual ~UpdateView() = default;
    virtual void showPage(Page page) = 0;
    virtual void setStepReached(int step, bool reached) = 0; // 1 to 3
    virtual void selectServerRow(int row) = 0;
    virtual void setBaseAddress(const QString &address) = 0;
    virtual void showVersions(const QString &latest) = 0;
    virtual void clearFiles() = 0;
    virtual void addFileRow(const QString &name, int picture) = 0;
    virtual void setFileDetails(int row, const QString &date, const QString &state) = 0;
    virtual void setFilePicture(int row, int picture) = 0;
    virtual void setProgress(const QString &text, int percent) = 0;
    virtual void setCancelCaption(const QString &caption) = 0;
    virtual void setStartEnabled(bool enabled) = 0;
    virtual void processEvents() = 0;
    virtual void closeWindow() = 0; // through the close handling
    virtual void showInstalled() = 0; // shorter list, progress hidden, "替换旧版本，运行新版本" lit
    virtual void endProgram() = 0; // at once, without the close handling
};

// A small resource to fetch (the descriptor, its signature) and what it may cost.
struct FetchRequest {
    qsizetype maxBytes = 0;
    int deadlineMs = 0; // the whole request; 0: none
    // Asked while the request waits: whether to give it up.
    std::function<bool()> cancelRequested;
};

// Failed: no connection, no such file or another status; BadReply: a reply
// head the client does not take (a header flood, not HTTP).
enum class FetchFailure { None, Failed, TooLarge, TimedOut, Cancelled, Redirected, BadReply };

struct Fetched {
    QByteArray body;
    FetchFailure failure = FetchFailure::None;
    QString cause; // the client's own text, for the log
};

// Everything the run reaches outside the window, so that tests can replace it.
struct UpdateEnvironment {
    QString programDir; // with a trailing "/"
    QStringList servers;
    QByteArray publicKey;
    QString product;
    // Gets a small resource within the request's limits.
    std::function<Fetched(const QString &url, const FetchRequest &request)> fetch;
    std::function<QDate()> today;
    DictionaryCloser *closer = nullptr;
    // The longest a file's body may go without a byte.
    int transferTimeLimitMs = FileTransfer::kDefaultTimeLimitMs;
    // The whole descriptor (and signature) request; the connection, request
    // and reply header of each file request.
    int descriptorDeadlineMs = 15000;
    int fileHeaderDeadlineMs = FileTransfer::kDefaultHeaderDeadlineMs;

    // The program's own: the build's servers and key, the real network, the
    // clock and the close-request channel.
    static UpdateEnvironment standard(const QString &programDir, const QByteArray &publicKey);
};

// The updater's behaviour behind its window: start-up from the settings
// file, the server choice, and the update run from the descriptor to the
// restarted dictionary.
class UpdateRun {
public:
    UpdateRun(UpdateView &view, UpdateEnvironment environment);

    // Creation: the current version, row 0; true when the settings ask for an
    // automatic start (then the row of update/updateserver is selected, and
    // the caller runs start() once the window shows).  A bad server position
    // is reported and means a start by hand.
    bool create();

    void selectServer(int row); // -1: no row
    void start(); // "自动升级"
    // "关闭"/"取消下载": true when the window is to close.
    bool closeOrCancel();
    // Any close of the window by hand.
    void closeRequested();

    bool CheckForUpdate();

    bool running() const { return m_running; }
    void requestCancel() { m_cancel = true; }
    const QString &currentVersion() const { return m_currentVersion; }
    const QString &baseAddress() const { return m_baseAddress; }
    const QStringList &fileList() const { return m_fileList; }
    const QStringList &servers() const { return m_env.servers; }
    const QString &latestVersion() const { return m_descriptor.latestVersion; }
    QString cancelCaption() const { return m_cancelCaption; }
    FileTransfer &transfer() { return m_transfer; }

private:
    void backToServers();
    QList<InstallItem> installItems() const;
    bool refuseUnwritable(const QList<InstallItem> &items);
    void install();
    void refuse(const QString &message, const QString &cause);
    FetchRequest fetchRequest(qsizetype maxBytes);
    // Tells why a fetch failed (nothing when cancelled); false when it did not.
    bool refuseFetch(const QString &url, const Fetched &fetched);
    SettingsFile settings() const;

    UpdateView &m_view;
    UpdateEnvironment m_env;
    FileTransfer m_transfer;
    QString m_currentVersion;
    QString m_baseAddress;
    QString m_cancelCaption;
    QStringList m_fileList;
    UpdateDescriptor m_descriptor;
    bool m_cancel = false;
    bool m_running = false;
};

} // namespace mirulan::update
