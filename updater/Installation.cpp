/*
 * Swaps a set of staged files into the program directory under a journal that makes the swap
 * recoverable. install() checks the items, journals them, backs up the existing targets, replaces
 * them, and writes the journal again at each change of phase. The phase on disk tells
 * recoverInterruptedInstallation() whether to discard, roll back or tidy up, so a phase must be
 * written before the steps it covers begin. Both paths share rollBack() and the path helpers.
 * Write errors collect in a thread-local record, from which install() takes its problem and cause.
 */
#include "Installation.h"

#include "ProductInfo.h"
#include "UpdateDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace mirulan::update {

namespace {

const QByteArray kJournalMagic = "mirulan-install 1";

// The last write that failed on this thread: whether for want of room, and
// what the file said.  The copying helpers are shared with the recovery at
// start-up, which has no one to tell.
struct WriteFailure {
    bool noRoom = false;
    QString cause;
};
thread_local WriteFailure t_writeFailure;

void noteWriteFailure(const QFileDevice &file)
{
    // Once set, noRoom stays set until install() resets the record, so a later failure of another
    // kind cannot hide a full disk. The cause, by contrast, is that of the latest failure. errno
    // decides the wording when it is not 0, which is why callers clear it before the calls they
    // want to judge.
    t_writeFailure.noRoom
        = t_writeFailure.noRoom || file.error() == QFileDevice::ResourceError || errno == ENOSPC || errno == EDQUOT;
    t_writeFailure.cause
        = file.fileName() + QStringLiteral(": ") + (errno != 0 ? qt_error_string(errno) : file.errorString());
}

// BackingUp: no destination has been touched. Replacing: the backups are complete and a
// destination may hold the old or the new file. Committed: the new files are in place and clean-up
// remains.
enum class Phase { BackingUp, Replacing, Committed };

struct JournalItem {
    InstallItem item;
    // Whether the destination was there before the installation; rollBack() restores it from the
    // backup if so and deletes it if not.
    bool existed = false;
};

struct Journal {
    Phase phase = Phase::BackingUp;
    QList<JournalItem> items;
};

QByteArray phaseName(Phase p)
{
    switch (p) {
    case Phase::BackingUp: return "backing-up";
    case Phase::Replacing: return "replacing";
    case Phase::Committed: return "committed";
    }
    return {};
}

// Flushing a directory makes a rename inside it last through a power cut. This is best effort: a
// path that cannot be opened is passed over.
void syncPath(const QString &path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(), directory ? O_RDONLY | O_DIRECTORY : O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool writeJournal(const QString &path, const Journal &journal)
{
    QByteArray text = kJournalMagic + "\n" + phaseName(journal.phase) + "\n";
    for (const JournalItem &j : journal.items)
        text += QByteArray(j.existed ? "1" : "0") + "\t" + j.item.ml.toUtf8() + "\t" + j.item.name.toUtf8() + "\n";
    // QSaveFile writes aside and renames on commit, so a crash leaves either the previous journal
    // or the new one under this name, not a torn mixture.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        noteWriteFailure(file);
        return false;
    }
    syncPath(QFileInfo(path).absolutePath(), true);
    return true;
}

// The journal, or nothing when there is none or it is not one of ours.
std::optional<Journal> readJournal(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = file.read(1 << 20).split('\n');
    if (lines.size() < 2 || lines[0] != kJournalMagic)
        return std::nullopt;
    Journal journal;
    if (lines[1] == phaseName(Phase::BackingUp))
        journal.phase = Phase::BackingUp;
    else if (lines[1] == phaseName(Phase::Replacing))
        journal.phase = Phase::Replacing;
    else if (lines[1] == phaseName(Phase::Committed))
        journal.phase = Phase::Committed;
    else
        return std::nullopt;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // The text ends with a newline, so split() yields an empty last piece.
        if (lines[i].isEmpty())
            continue;
        const QList<QByteArray> fields = lines[i].split('\t');
        if (fields.size() != 3 || (fields[0] != "0" && fields[0] != "1"))
            return std::nullopt;
        // A line holds existed, directory, name, while InstallItem starts with the name, hence the
        // swapped indexes: "1", "data", "a.txt" becomes the existing file data/a.txt. One bad line
        // rejects the whole journal.
        JournalItem j{{QString::fromUtf8(fields[2]), QString::fromUtf8(fields[1])}, fields[0] == "1"};
        // The journal lies in the program directory, but it names paths: check them as the descriptor's.
        if (!isPlainFileName(j.item.name) || !isConfinedDirectory(j.item.ml))
            return std::nullopt;
        journal.items.append(j);
    }
    return journal;
}

// dir is joined without a separator here and in the next two helpers, so it must end with "/".
QString stagedPath(const QString &dir, const InstallItem &item)
{
    return dir + QStringLiteral("update/") + item.name;
}

QString backupPath(const QString &dir, const InstallItem &item)
{
    return dir + QStringLiteral("backup/") + item.name + QStringLiteral(".bak");
}

QString destinationPath(const QString &dir, const InstallItem &item)
{
    return item.ml.isEmpty() ? dir + item.name : dir + item.ml + QLatin1Char('/') + item.name;
}

// For data/a.txt this gives data/.a.txt.mirulan-new. Being in the same directory keeps the later
// rename within one file system, where it replaces the target in one step.
QString temporaryBeside(const QString &destination)
{
    const QFileInfo info(destination);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".mirulan-new");
}

bool isProgramFile(const QString &name)
{
    return name.compare(kUpdaterFileName, Qt::CaseInsensitive) == 0 || name == product::name();
}

// Removes the staged copies once everything is in place; the updater's own
// waiting copy stays for the dictionary.
void removeStaged(const QString &dir, const QList<JournalItem> &items)
{
    for (const JournalItem &j : items)
        if (j.item.name != kWaitingUpdaterName)
            QFile::remove(stagedPath(dir, j.item));
}

// Clears what a cut-short replaceFile() or copyDurably() may have left. Files that are not there
// are no error, so it can run at any phase.
void removeTemporaries(const QString &dir, const QList<JournalItem> &items)
{
    for (const JournalItem &j : items) {
        QFile::remove(temporaryBeside(destinationPath(dir, j.item)));
        QFile::remove(backupPath(dir, j.item) + QStringLiteral(".tmp"));
    }
}

// Puts every file back as it was before the installation began.
bool rollBack(const QString &dir, const QList<JournalItem> &items)
{
    bool ok = true;
    // One failure does not stop the loop; the remaining files are still put back. Backups are
    // copied rather than moved, so the whole rollback can be repeated at a later start.
    for (const JournalItem &j : items) {
        const QString destination = destinationPath(dir, j.item);
        // replaceFile() stands before "&& ok" so that it runs even after an earlier failure.
        if (j.existed)
            ok = replaceFile(backupPath(dir, j.item), destination) && ok;
        else if (QFileInfo(destination).isFile() && !QFile::remove(destination))
            ok = false;
    }
    removeTemporaries(dir, items);
    return ok;
}

// Copies what is left of in into out; false when a read or a write fails.
bool copyContent(QFile &in, QFile &out)
{
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (true) {
        const qint64 n = in.read(buffer.data(), buffer.size());
        errno = 0;
        if (n < 0 || (n > 0 && out.write(buffer.constData(), n) != n)) {
            noteWriteFailure(n < 0 ? static_cast<QFileDevice &>(in) : out);
            return false;
        }
        if (n == 0)
            return true;
    }
}

// Makes a backup that appears under its final name only when complete. Until the rename, an older
// backup of that name stays untouched.
bool copyDurably(const QString &source, const QString &destination)
{
    const QString tmp = destination + QStringLiteral(".tmp");
    QFile::remove(tmp);
    QFile in(source);
    QFile out(tmp);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        noteWriteFailure(in.isOpen() ? out : in);
        return false;
    }
    errno = 0;
    // flush() hands Qt's buffer to the system and fsync() sends it to the disk. Both must come
    // before the rename, or a crash could leave the final name on a file with missing content.
    if (!copyContent(in, out) || !out.flush() || ::fsync(out.handle()) != 0) {
        noteWriteFailure(out);
        out.remove();
        return false;
    }
    out.setPermissions(in.permissions());
    out.close();
    if (::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(destination).constData()) != 0) {
        QFile::remove(tmp);
        return false;
    }
    return true;
}

} // namespace

bool replaceFile(const QString &source, const QString &destination)
{
    const QString tmp = temporaryBeside(destination);
    QFile::remove(tmp);
    QFile in(source);
    QFile out(tmp);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        noteWriteFailure(in.isOpen() ? out : in);
        return false;
    }
    if (!copyContent(in, out)) {
        out.remove();
        return false;
    }
    // An existing file passes on its permissions. A new one gets 0644, or 0755 when it is one of
    // the two programs, which could not be started otherwise. They are set before the rename, so
    // the destination is not seen with others.
    const QFileInfo old(destination);
    QFileDevice::Permissions permissions
        = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (old.exists())
        permissions = old.permissions();
    else if (isProgramFile(old.fileName()))
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    out.setPermissions(permissions);
    errno = 0;
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        noteWriteFailure(out);
        out.remove();
        return false;
    }
    out.close();
    if (old.isDir() || ::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(destination).constData()) != 0) {
        QFile::remove(tmp);
        return false;
    }
    syncPath(old.absolutePath(), true);
    return true;
}

// The probe deletes its file when it goes out of scope.
bool canCreateFilesIn(const QString &directory)
{
    QTemporaryFile probe(directory + QStringLiteral("/.mirulan-write-test-XXXXXX"));
    return probe.open();
}

Installation::Installation(QString programDir) : m_dir(std::move(programDir))
{
}

QString Installation::journalPath(const QString &programDir)
{
    return programDir + QStringLiteral("update/install.journal");
}

QString Installation::destinationOf(const InstallItem &item) const
{
    return destinationPath(m_dir, item);
}

QString Installation::unwritableDirectory(const QList<InstallItem> &items) const
{
    QStringList directories{m_dir + QStringLiteral("update"), m_dir + QStringLiteral("backup")};
    for (const InstallItem &item : items) {
        const QString parent = QFileInfo(destinationPath(m_dir, item)).absolutePath();
        if (!directories.contains(parent))
            directories.append(parent);
    }
    // A directory that does not exist is passed over here; install() has its own checks for a
    // missing backup or destination directory.
    for (const QString &directory : std::as_const(directories))
        if (QFileInfo(directory).isDir() && !canCreateFilesIn(directory))
            return QDir::toNativeSeparators(QDir::cleanPath(directory));
    return {};
}

InstallResult Installation::install(const QList<InstallItem> &items)
{
    t_writeFailure = {};
    m_problem = InstallProblem::None;
    m_cause.clear();
    const auto stop = [this](InstallResult result, InstallProblem problem, const QString &cause) {
        m_problem = problem;
        m_cause = cause;
        return result;
    };
    // The default text serves failures that record nothing, such as a failed rename.
    const auto writeFailed = [&](InstallResult result) {
        return stop(result, t_writeFailure.noRoom ? InstallProblem::DiskFull : InstallProblem::Other,
            t_writeFailure.cause.isEmpty() ? QStringLiteral("a file could not be written") : t_writeFailure.cause);
    };

    // Everything that can be checked before the first change is checked first.
    const QString root = QFileInfo(m_dir).canonicalFilePath();
    if (root.isEmpty() || !QFileInfo(m_dir + QStringLiteral("backup")).isDir())
        return stop(
            InstallResult::NotStarted, InstallProblem::Other, QStringLiteral("no backup directory in ") + m_dir);
    Journal journal;
    for (const InstallItem &item : items) {
        if (!isPlainFileName(item.name) || !isConfinedDirectory(item.ml)
            || !QFileInfo(stagedPath(m_dir, item)).isFile())
            return stop(InstallResult::NotStarted, InstallProblem::Other,
                QStringLiteral("not a staged file: ") + stagedPath(m_dir, item));
        const QString target = destinationPath(m_dir, item);
        // The directory must really be below the program directory, also through links.
        const QString parent = QFileInfo(QFileInfo(target).absolutePath()).canonicalFilePath();
        if (parent.isEmpty())
            return stop(InstallResult::NotStarted, InstallProblem::Other, QStringLiteral("no directory for ") + target);
        // The added slash matters: with root /opt/app, a parent of /opt/app2 would otherwise pass
        // as lying inside.
        if (parent != root && !parent.startsWith(root + QLatin1Char('/')))
            return stop(InstallResult::NotStarted, InstallProblem::Link,
                QStringLiteral("directory leads out of the program directory: ") + target);
        // A rename would replace the link itself and leave the file it points to unchanged.
        if (QFileInfo(target).isSymLink())
            return stop(InstallResult::NotStarted, InstallProblem::Link, QStringLiteral("a link: ") + target);
        journal.items.append({item, QFileInfo(target).isFile()});
    }
    // From here on a journal exists, so each early return has to remove it or leave it
    // deliberately for the next start.
    const QString journalFile = journalPath(m_dir);
    if (!writeJournal(journalFile, journal))
        return writeFailed(InstallResult::NotStarted);

    for (const JournalItem &j : journal.items) {
        if (j.existed && !copyDurably(destinationPath(m_dir, j.item), backupPath(m_dir, j.item))) {
            removeTemporaries(m_dir, journal.items);
            QFile::remove(journalFile);
            return writeFailed(InstallResult::NotStarted);
        }
    }

    // This must reach the disk after the last backup and before the first replacement. Earlier,
    // recovery would restore from unfinished backups; later, it would take changed files for
    // untouched ones and drop the journal.
    journal.phase = Phase::Replacing;
    if (!writeJournal(journalFile, journal)) {
        QFile::remove(journalFile);
        return writeFailed(InstallResult::NotStarted);
    }
    for (int i = 0; i < journal.items.size(); ++i) {
        const InstallItem &item = journal.items[i].item;
        if (!replaceFile(stagedPath(m_dir, item), destinationPath(m_dir, item))) {
            // The result is taken before rollBack(), whose own copies could overwrite the recorded
            // cause.
            const InstallResult result = writeFailed(InstallResult::RolledBack);
            if (rollBack(m_dir, journal.items))
                QFile::remove(journalFile);
            return result;
        }
        if (m_afterReplace)
            m_afterReplace(i);
    }

    // The point of no return: once this is written, recovery keeps the new files. If writing it
    // fails, the replacements are undone.
    journal.phase = Phase::Committed;
    if (!writeJournal(journalFile, journal)) {
        const InstallResult result = writeFailed(InstallResult::RolledBack);
        if (rollBack(m_dir, journal.items))
            QFile::remove(journalFile);
        return result;
    }
    // The journal goes last, so that a crash during the clean-up lets the next start finish it.
    removeStaged(m_dir, journal.items);
    QFile::remove(journalFile);
    return InstallResult::Installed;
}

// The result says that a journal was found, not that the rollback succeeded. programDir needs its
// trailing "/", as for Installation.
bool recoverInterruptedInstallation(const QString &programDir)
{
    const QString journalFile = Installation::journalPath(programDir);
    if (!QFileInfo::exists(journalFile))
        return false;
    const std::optional<Journal> journal = readJournal(journalFile);
    if (!journal) {
        QFile::remove(journalFile); // not ours: nothing we could act on
        return true;
    }
    switch (journal->phase) {
    case Phase::BackingUp: // nothing was replaced yet
        removeTemporaries(programDir, journal->items);
        QFile::remove(journalFile);
        break;
    case Phase::Replacing:
        // Kept when a file cannot be put back yet, so that the next start tries again.
        if (rollBack(programDir, journal->items))
            QFile::remove(journalFile);
        break;
    case Phase::Committed:
        removeTemporaries(programDir, journal->items);
        removeStaged(programDir, journal->items);
        QFile::remove(journalFile);
        break;
    }
    return true;
}

} // namespace mirulan::update
