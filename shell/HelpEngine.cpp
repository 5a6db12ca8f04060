/*
 * Answers help requests by running the reader program and translating its exit code and output.
 * HelpEngine::load probes for the library, open lists a file's contents into a HelpFile, and
 * HelpFile then starts further runs for single objects, keeping recent ones in a cache. Each run
 * goes through runReader, which blocks the caller within its limits.
 */
#include "HelpEngine.h"

#include "AppError.h"
#include "HelpReaderAnswers.h"
#include "HelpReaderProtocol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>

namespace mirulan {

namespace {

// Empty means the reader beside the program, so setting an empty path restores the default.
QString g_readerPath;

// Wall time one reader run may take; its processor time is bounded inside.
constexpr int kReaderMilliseconds = 5000;

// How a reader run ended: its exit code, or a failure of the run itself.
struct ReaderRun {
    enum class End { Exited, NotStarted, Failed } end = End::Failed;
    int exitCode = -1;
    QByteArray output;
};

// Runs the reader to its end and collects its output. End stays Failed unless the process exits
// normally within the time and size limits, so early returns need not set it.
ReaderRun runReader(const QStringList &arguments, qint64 largestOutput)
{
    ReaderRun run;
    QProcess reader;
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.setStandardErrorFile(QProcess::nullDevice());
    reader.start(helpReaderPath(), arguments, QIODevice::ReadOnly);
    if (!reader.waitForStarted(kReaderMilliseconds)) {
        run.end = ReaderRun::End::NotStarted;
        return run;
    }
    // The clock starts only once the reader runs; starting it may take up to the same time again.
    const QDeadlineTimer deadline(kReaderMilliseconds);
    while (reader.state() != QProcess::NotRunning) {
        if (deadline.hasExpired() || run.output.size() > largestOutput) {
            reader.kill();
            // A killed process cannot refuse to end, so waiting without limit is fine, and reader
            // is not destroyed while its process still runs.
            reader.waitForFinished(-1);
            return run; // Failed
        }
        // Waits at least 1 ms if the deadline passes just after the test above; the next round
        // then ends the run.
        reader.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime())));
        run.output += reader.readAllStandardOutput();
    }
    // Output can still be buffered when the process has ended. This last piece may also cross the
    // limit, hence the second size test.
    run.output += reader.readAllStandardOutput();
    if (reader.exitStatus() != QProcess::NormalExit || run.output.size() > largestOutput)
        return run; // crashed on the file, or said too much
    run.end = ReaderRun::End::Exited;
    run.exitCode = reader.exitCode();
    return run;
}

// Any exit code not named here counts as Damaged, so callers that care about a lost library must
// look at the code first, as open does.
HelpProblem problemOf(const ReaderRun &run)
{
    if (run.end != ReaderRun::End::Exited)
        return HelpProblem::Damaged;
    switch (run.exitCode) {
    case helpreader::kOk: return HelpProblem::None;
    case helpreader::kAbsent: return HelpProblem::Absent;
    case helpreader::kMissingFile: return HelpProblem::MissingFile;
    default: return HelpProblem::Damaged;
    }
}

} // namespace

QString helpReaderPath()
{
    if (!g_readerPath.isEmpty())
        return g_readerPath;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("mirulan-helpreader"));
}

void setHelpReaderPath(const QString &path)
{
    g_readerPath = path;
}

// "a::b.chm::x.htm" splits at the last "::" into "a::b.chm" and "/x.htm". Without a separator the
// whole text is the file.
HelpAddress HelpAddress::parse(const QString &address)
{
    // Topics never hold "::", a file name might.
    const qsizetype separator = address.lastIndexOf(QLatin1String("::"));
    if (separator < 0)
        return {address, QString()};
    QString topic = address.mid(separator + 2);
    if (!topic.isEmpty() && !topic.startsWith(QLatin1Char('/')))
        topic.prepend(QLatin1Char('/'));
    return {address.left(separator), topic};
}

HelpFile::HelpFile(QString library, QString path, QStringList files)
    : m_library(std::move(library)), m_path(std::move(path)), m_files(std::move(files))
{
    // Folded once here so that contains is a single lookup.
    for (const QString &file : std::as_const(m_files))
        m_folded.insert(file.toLower());
}

bool HelpFile::contains(const QString &inside) const
{
    return m_folded.contains(inside.toLower());
}

HelpFile::Object HelpFile::readObject(const QString &inside) const
{
    if (const QByteArray *cached = m_read.object(inside))
        return {HelpProblem::None, *cached};
    const ReaderRun run = runReader({m_library, m_path, QStringLiteral("read"), inside}, helpreader::kLargestObject);
    const HelpProblem problem = problemOf(run);
    if (problem != HelpProblem::None)
        return {problem, QByteArray()};
    // The cache owns the copy. The cost is capped at the cache's full size because QCache discards
    // at once an object that costs more; a 9 MiB page thus stays, pushing out the others.
    m_read.insert(inside, new QByteArray(run.output), int(std::min<qsizetype>(run.output.size(), 8 << 20)));
    return {HelpProblem::None, run.output};
}

std::optional<QByteArray> HelpFile::read(const QString &inside) const
{
    Object object = readObject(inside);
    if (object.problem != HelpProblem::None)
        return std::nullopt;
    return std::move(object.content);
}

QString HelpFile::defaultTopic() const
{
    // A failed read counts as an empty table and gives an empty topic.
    return helpSystemEntry(read(QStringLiteral("/#SYSTEM")).value_or(QByteArray()), 2);
}

QString HelpFile::contentsFile() const
{
    return helpSystemEntry(read(QStringLiteral("/#SYSTEM")).value_or(QByteArray()), 0);
}

HelpEngine::HelpEngine(QString libraryName) : m_libraryName(std::move(libraryName))
{
}

QString HelpEngine::notInstalledMessage()
{
    return QStringLiteral("HHCtrl.OCX not installed!") + QLatin1Char('\r')
        + QStringLiteral(" HTMLHELP cannot displayed!");
}

QString HelpEngine::missingFunctionMessage()
{
    return QStringLiteral("Function HTMLHELP cannot loaded!");
}

void HelpEngine::load()
{
    if (m_loaded)
        return;
    // The limit of 0 means that a probe must print nothing; a single byte makes the run Failed.
    const ReaderRun run = runReader({m_libraryName, QString(), QStringLiteral("probe")}, 0);
    if (run.end == ReaderRun::End::Exited && run.exitCode == helpreader::kNoEntryPoint)
        throw AppError(missingFunctionMessage());
    if (run.end != ReaderRun::End::Exited || run.exitCode != helpreader::kOk)
        throw AppError(notInstalledMessage()); // no reader, or no library for it
    // Set only on success, so after an exception the next call probes again.
    m_loaded = true;
}

std::shared_ptr<HelpFile> HelpEngine::open(const QString &chmPath, HelpProblem *problem)
{
    load();
    const ReaderRun run = runReader({m_libraryName, chmPath, QStringLiteral("list")}, helpreader::kLargestList);
    if (run.end == ReaderRun::End::NotStarted
        || (run.end == ReaderRun::End::Exited
            && (run.exitCode == helpreader::kNoLibrary || run.exitCode == helpreader::kNoEntryPoint))) {
        m_loaded = false; // gone since it was found: the next request looks again
        // Throws the matching message if the library is really gone. If the probe succeeds, the
        // list is not asked for again and this call still reports Damaged.
        load();
    }
    HelpProblem found = problemOf(run);
    if (found == HelpProblem::Absent)
        found = HelpProblem::Damaged; // listing asks for no page
    if (problem)
        *problem = found;
    if (found != HelpProblem::None)
        return nullptr;
    return std::make_shared<HelpFile>(m_libraryName, chmPath, parseHelpReaderList(run.output));
}

} // namespace mirulan
