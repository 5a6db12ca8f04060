/*
 * Speaks text by running a command-line speech engine, one child process per utterance, with the
 * text sent over standard input. The engine either plays the sound itself or, in memory mode,
 * writes audio to standard output, which is gathered in m_wav. Connecting only probes that the
 * program runs and has the needed voice; speaking connects on demand and replaces whatever was
 * being spoken. A stream number, advanced at each start and stop, lets a queued end notice be
 * recognised as stale and dropped.
 */
#include "EspeakVoice.h"

#include "AppError.h"
#include "CommonLog.h"

#include <QHash>
#include <QStandardPaths>

namespace mirulan {

namespace {

// One name shared by every voice in the process; the returned reference is also how setProgram()
// changes it.
QString &program()
{
    static QString p = QStringLiteral("espeak-ng");
    return p;
}

// Whether the program runs and has the cmn voice; asked once per program,
// since windows connect at every creation.
void checkEngine(const QString &programName)
{
    // Only successes are remembered, so a failed probe is repeated at the next connect and an
    // engine installed meanwhile is found.
    static QHash<QString, bool> checked;
    if (checked.value(programName))
        return;
    const QString path = QStandardPaths::findExecutable(programName);
    const auto unreachable = [&programName](const QString &cause, const QString &message) {
        qCWarning(lcCommon).noquote() << "the speech engine" << programName << "cannot be reached:" << cause;
        return AppError(message);
    };
    // A name containing a slash is a path, so it goes on to the probe and fails there if it cannot
    // run.
    if (path.isEmpty() && !programName.contains(QLatin1Char('/')))
        throw unreachable(QStringLiteral("not installed"),
            QStringLiteral("不能朗读：没有找到语音引擎 %1。请安装软件包 espeak-ng 和 espeak-ng-data"
                           "（例如 sudo apt install espeak-ng espeak-ng-data），然后重新打开本窗口。")
                .arg(programName));
    QProcess probe;
    probe.setStandardInputFile(QProcess::nullDevice());
    probe.start(path.isEmpty() ? programName : path, {QStringLiteral("--voices=cmn")});
    // Blocks the caller for up to ten seconds; a program that fails to start also ends up here.
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        throw unreachable(QStringLiteral("does not run: ") + probe.errorString(),
            QStringLiteral("不能朗读：语音引擎 %1 不能运行。请重新安装软件包 espeak-ng 和 espeak-ng-data。")
                .arg(programName));
    const QString voices = QString::fromUtf8(probe.readAllStandardOutput());
    bool hasCmn = false;
    // simplified() collapses the column padding, so a line like " 5  cmn  x" splits into "5",
    // "cmn", "x" and the language is field 1.
    for (const QString &line : voices.split(QLatin1Char('\n'))) {
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() > 1 && fields[1] == QLatin1String("cmn"))
            hasCmn = true;
    }
    if (!hasCmn)
        throw unreachable(QStringLiteral("no Mandarin voice (cmn)"),
            QStringLiteral("不能朗读：语音引擎 %1 没有普通话语音（cmn）。请安装软件包 espeak-ng-data。")
                .arg(programName));
    checked.insert(programName, true);
}

} // namespace

EspeakVoice::EspeakVoice(Output output, QObject *parent) : Voice(parent), m_output(output)
{
}

EspeakVoice::~EspeakVoice()
{
    stopProcess();
}

void EspeakVoice::setProgram(const QString &p)
{
    program() = p;
}

int EspeakVoice::wordsPerMinute(int rate)
{
    // Each half of the range has its own slope: -10 gives 80, 0 gives 175, 10 gives 450. Integer
    // division truncates toward zero, so 5 gives 175 + 137 = 312.
    rate = std::clamp(rate, -10, 10);
    // espeak-ng speaks 80 … 450 words per minute, 175 by default.
    return rate < 0 ? 175 + (rate * 95) / 10 : 175 + (rate * 275) / 10;
}

QString EspeakVoice::engineText(const QString &text)
{
    QString t = text;
    t.remove(kMandarinMarkup, Qt::CaseInsensitive);
    return t;
}

void EspeakVoice::connectEngine()
{
    if (m_connected)
        return;
    // Throws when the engine is unusable, which leaves m_connected false so that a later call
    // tries again.
    checkEngine(program());
    m_connected = true;
    m_rate = 0;
}

void EspeakVoice::disconnectEngine()
{
    stopProcess();
    m_connected = false;
    m_rate = 0;
}

void EspeakVoice::setRate(int rate)
{
    // Must come before the assignment, because a first connect resets the rate to 0.
    connectEngine();
    m_rate = std::clamp(rate, -10, 10);
}

void EspeakVoice::setVolume(int volume)
{
    m_volume = std::clamp(volume, 0, 100);
}

void EspeakVoice::setLanguage(const QString &language)
{
    m_language = language;
}

void EspeakVoice::speak(const QString &text)
{
    connectEngine();
    stopProcess();
    // Cleared after stopProcess(), which may still append the old text's last output.
    m_wav.clear();
    ++m_stream;
    auto *process = new QProcess(this);
    // Set before start(), since a failure to start can be reported from inside that call and
    // finishStream() ignores any process but the current one.
    m_process = process;
    process->setStandardErrorFile(QProcess::nullDevice());
    QStringList args{QStringLiteral("-v"), m_language, QStringLiteral("-s"), QString::number(wordsPerMinute(m_rate)),
        QStringLiteral("-a"), QString::number(m_volume), QStringLiteral("-b"), QStringLiteral("1"),
        QStringLiteral("--stdin")};
    if (m_output == Output::Memory) {
        args << QStringLiteral("--stdout");
        connect(process, &QProcess::readyReadStandardOutput, this,
            [this, process] { m_wav += process->readAllStandardOutput(); });
    } else {
        process->setStandardOutputFile(QProcess::nullDevice());
    }
    // A stopped process is disconnected from this voice first, so it never
    // reports an end; a finished one reports exactly one.
    connect(process, &QProcess::finished, this, [this, process] { finishStream(process); });
    // A process that never started emits no finished signal; other errors are left to that signal,
    // so the end is not handled twice.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finishStream(process);
    });
    process->start(program(), args);
    if (m_process != process)
        return; // it did not start; its end is on its way
    process->write(engineText(text).toUtf8());
    // End of input tells the engine that the text is complete.
    process->closeWriteChannel();
}

void EspeakVoice::finishStream(QProcess *process)
{
    if (m_process != process)
        return;
    if (m_output == Output::Memory)
        m_wav += process->readAllStandardOutput();
    m_process = nullptr;
    // Deferred because this runs inside one of the process's own signals.
    process->deleteLater();
    // Through the event queue, also when the engine failed at once inside
    // speak(): the caller sees its own call return first.
    const quint64 stream = m_stream;
    QMetaObject::invokeMethod(
        this,
        [this, stream] {
            // A speak() or stop between queueing and delivery has changed m_stream, so the old end
            // stays silent.
            if (stream == m_stream)
                Q_EMIT endStream();
        },
        Qt::QueuedConnection);
}

void EspeakVoice::stopProcess()
{
    ++m_stream; // an end already queued for the stopped text is dropped
    QProcess *process = m_process;
    m_process = nullptr;
    if (!process)
        return;
    // Must precede kill(), or the killed process would report an end to this voice.
    QObject::disconnect(process, nullptr, this, nullptr);
    if (m_output == Output::Memory)
        m_wav += process->readAllStandardOutput();
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Not a child any more: it may outlive this voice until it has gone.
    process->setParent(nullptr);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
}

} // namespace mirulan
