#pragma once

#include <QList>
#include <QString>
#include <functional>

// Puts verified update files in place so that an installation is all or
// nothing, also across a crash: every file is first backed up from where it
// lives, then replaced through a temporary file and a rename in its own
// directory, while a journal in update/ says how far it got.  The next start
// of either program rolls a cut-short installation back from the backups
// (or finishes its clean-up when every file was already in place).
namespace mirulan::update {

struct InstallItem {
    QString name; // staged as update/<name>, verified
    QString ml; // destination directory relative to the program directory
};

enum class InstallResult {
    Installed,
    NotStarted, // a check before the first change failed; nothing changed
    RolledBack, // a replacement failed; every file is the old one again
};

// The updater's file name in the program directory ("update/" is taken by
// the directory).  An update file of exactly this name is the updater's own
// new copy: it stays in update/ and the dictionary puts it in place at its
// next start, when the updater no longer runs.
// Why an installation did not happen, for its message.
enum class InstallProblem {
    None,
    DiskFull, // a write found no room left
    Link, // a file to replace, or its directory, leads elsewhere through a link
    Other,
};

inline const QString kUpdaterFileName = QStringLiteral("Update");
inline const QString kWaitingUpdaterName = kUpdaterFileName;

class Installation {
public:
    explicit Installation(QString programDir); // with a trailing "/"

    // Tests stop the installation after a replacement as a kill would.
    void setAfterReplaceHook(std::function<void(int index)> hook) { m_afterReplace = std::move(hook); }

    InstallResult install(const QList<InstallItem> &items);
    // Why the last install() did not install, and its cause in words for the log.
    InstallProblem lastProblem() const { return m_problem; }
    const QString &lastCause() const { return m_cause; }

    // The first directory that installing these items must write in (update/
    // for the journal, backup/, each destination) and cannot, as a native
    // path; empty when all of them can be written.  Asked before the running
    // dictionary is closed, so that a read-only program directory closes
    // nothing for an installation that cannot happen.
    QString unwritableDirectory(const QList<InstallItem> &items) const;

    // Where a file of the update goes.
    QString destinationOf(const InstallItem &item) const;

    static QString journalPath(const QString &programDir);

private:
    QString m_dir;
    std::function<void(int)> m_afterReplace;
    InstallProblem m_problem = InstallProblem::None;
    QString m_cause;
};

// Completes or rolls back an installation that a crash or a kill cut short;
// called at the start of both programs.  True when there was one.
bool recoverInterruptedInstallation(const QString &programDir);

// Copies source over destination through a temporary file in the
// destination's directory and a rename, with the given permissions (those of
// the file it replaces when it exists).  False on any failure, leaving the
// destination as it was.
bool replaceFile(const QString &source, const QString &destination);

// True when a file can be made in the directory (tried, not guessed from the
// permission bits, which neither a read-only mount nor root follow).
bool canCreateFilesIn(const QString &directory);

} // namespace mirulan::update
