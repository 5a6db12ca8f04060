// Start-up: time from process start to the launcher's first paint, against a
// minimal Qt Widgets program measured in the same run, alternating; target:
// at most 1.3 times the minimal program.  Needs an X display (run it on the
// desktop or under xvfb-run).
#include "CloseChannel.h"
#include "ListFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

constexpr int kRuns = 11;
constexpr double kTarget = 1.3; // dictionary / minimal program
const QString kTitle = QStringLiteral("Mirulan汉语电子字典");

struct Timing {
    double firstPaint = 0; // ms from start to the first paint
    double splash = -1; // ms from start to the splash, when reported
};

// Milliseconds from starting program until it reports its first paint.
std::optional<Timing> timeToFirstPaint(
    const QString &program, const QString &workingDir, const QProcessEnvironment &env, const QString &closeChannel)
{
    Timing timing;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(workingDir);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    if (!p.waitForStarted(10000))
        return std::nullopt;
    QByteArray err;
    while (!err.contains("mirulan: first paint")) {
        if (clock.elapsed() > 30000 || p.state() == QProcess::NotRunning)
            break;
        p.waitForReadyRead(5);
        err += p.readAllStandardError();
        if (timing.splash < 0 && err.contains("mirulan: splash shown"))
            timing.splash = clock.nsecsElapsed() / 1e6;
    }
    timing.firstPaint = clock.nsecsElapsed() / 1e6;
    const bool painted = err.contains("mirulan: first paint");
    if (!closeChannel.isEmpty())
        mirulan::launcher::sendCloseRequest(closeChannel, 5000);
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(2000);
    }
    if (!painted)
        return std::nullopt;
    return timing;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The program directory to start from: the built one when it has all its list
// files; otherwise a copy of the program whose missing lists are small
// stand-ins, so that no error box stands between start and first paint.
QString prepareProgramDir(QTemporaryDir &scratch, bool &copied)
{
    const QString built = QString::fromUtf8(MIRULAN_PROGRAM_DIR);
    copied = false;
    for (int n = 1; n <= 8; ++n)
        copied = copied || !QFileInfo::exists(built + QStringLiteral("/data/data%1.dat").arg(n));
    if (!copied)
        return built;
    const QString dir = scratch.filePath(QStringLiteral("program"));
    QDir().mkpath(dir + QStringLiteral("/data"));
    const QString exe = QString::fromUtf8(MIRULAN_EXECUTABLE_NAME);
    QFile::copy(built + QLatin1Char('/') + exe, dir + QLatin1Char('/') + exe);
    for (int n = 1; n <= 8; ++n) {
        const QString name = QStringLiteral("/data/data%1.dat").arg(n);
        if (QFile::copy(built + name, dir + name))
            continue;
        QFile list(dir + name);
        if (list.open(QIODevice::WriteOnly))
            list.write(mirulan::scrambleList(QByteArray(" \xb0\xa1"
                                                        "a\r\n"),
                n == 7 ? mirulan::pinyinTableKey() : mirulan::listKey()));
    }
    return dir;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("bench_startup: needs an X display (try: xvfb-run -a build/bench/bench_startup)\n", stderr);
        return 1;
    }
    QTemporaryDir scratch;
    const QString runtime = scratch.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    env.insert(QStringLiteral("MIRULAN_REPORT_FIRST_PAINT"), QStringLiteral("1"));

    bool copied = false;
    const QString programDir = prepareProgramDir(scratch, copied);
    const QString dictionary = programDir + QLatin1Char('/') + QString::fromUtf8(MIRULAN_EXECUTABLE_NAME);
    const QString baseline = QString::fromUtf8(MIRULAN_STARTUP_BASELINE);
    const QString channel = QDir(runtime).absoluteFilePath(kTitle);

    std::printf("start-up to first paint, %d runs each, alternating%s\n", kRuns,
        copied ? " (program directory without its data: a copy with small stand-in lists)" : "");
    QList<double> ours, theirs, splashes;
    // One warm-up of each, so both start with the libraries in the page cache.
    timeToFirstPaint(baseline, programDir, env, {});
    timeToFirstPaint(dictionary, programDir, env, channel);
    for (int i = 0; i < kRuns; ++i) {
        const auto b = timeToFirstPaint(baseline, programDir, env, {});
        const auto d = timeToFirstPaint(dictionary, programDir, env, channel);
        if (!b || !d) {
            std::fputs("bench_startup: a run did not report its first paint\n", stderr);
            return 1;
        }
        theirs << b->firstPaint;
        ours << d->firstPaint;
        splashes << d->splash;
        std::printf("  run %d: dictionary %7.1f ms (splash at %5.1f ms)   baseline %7.1f ms\n", i + 1, d->firstPaint,
            d->splash, b->firstPaint);
    }
    const double d = median(ours), b = median(theirs);
    std::printf("median: dictionary %.1f ms (splash on screen at %.1f ms), minimal Qt Widgets program %.1f ms, "
                "ratio %.2f (target: at most %.1f, %s)\n",
        d, median(splashes), b, d / b, kTarget, d / b <= kTarget ? "met" : "missed");
    return 0;
}
