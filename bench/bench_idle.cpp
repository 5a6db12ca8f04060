// Idle cost of the launcher on the X display: CPU time (all threads, in
// nanoseconds from /proc/PID/task/*/schedstat: /proc/PID/stat counts in
// 10 ms ticks, too coarse for a target of 0.1 s a minute) and wake-ups
// (context switches of all threads, from /proc/PID/task/*/status) over a
// fixed window, scaled to a minute.  The dictionary with its read-me scrolling is measured against two
// minimal Qt Widgets windows that sleep: the bare one of bench_startup and
// the one of bench_memory with the launcher's text; the sides take turns.
// Then the launcher minimised by its own button, over two stretches: the
// first takes in what start-up leaves to end by itself (the worker threads
// of the work after the first paint expire once, 30 s after it), the second
// is the steady state the target is for.  Targets: at most 0.1 s of CPU per
// minute shown, no wake-up minimised.  Needs an X display.
#include "AlternatingRuns.h"
#include "E2eDriver.h"
#include "LauncherLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QThread>
#include <cstdio>
#include <optional>

using namespace mirulan::e2e;

namespace {

constexpr int kSettleMs = 3000; // after the first paint: the work it defers is done
constexpr int kWindowMs = 20000; // each measured stretch
constexpr int kRounds = 3;
constexpr double kCpuTarget = 0.1; // s per minute, shown
constexpr double kMinimisedWakeupsTarget = 0;

struct Usage {
    QMap<qint64, qint64> cpuNs; // by thread
    QMap<qint64, qint64> switches; // by thread
};

// CPU time and context switches of each thread of a process so far; none
// once it is gone.
std::optional<Usage> usageOf(qint64 pid)
{
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    if (!QFileInfo::exists(tasks))
        return std::nullopt;
    Usage u;
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const qint64 tid = task.toLongLong();
        QFile schedstat(tasks + QLatin1Char('/') + task + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            u.cpuNs[tid] = schedstat.readAll().split(' ').value(0).toLongLong(); // time on a CPU
        QFile status(tasks + QLatin1Char('/') + task + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("voluntary_ctxt_switches:") || line.startsWith("nonvoluntary_ctxt_switches:"))
                u.switches[tid] += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    }
    return u;
}

struct PerMinute {
    double cpuS = 0;
    double wakeups = 0;
};

// What the process spends over windowMs, scaled to a minute.
std::optional<PerMinute> measure(qint64 pid, int windowMs)
{
    const std::optional<Usage> before = usageOf(pid);
    QThread::msleep(windowMs);
    const std::optional<Usage> after = usageOf(pid);
    if (!before || !after)
        return std::nullopt;
    // A thread that ended in between (an idle pool thread expiring) takes
    // its counts along: only the threads there at the end are counted.
    const auto grown = [](const QMap<qint64, qint64> &then, const QMap<qint64, qint64> &now) {
        qint64 sum = 0;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            sum += it.value() - then.value(it.key(), 0);
        return sum;
    };
    const double scale = 60000.0 / windowMs;
    return PerMinute{double(grown(before->cpuNs, after->cpuNs)) / 1e9 * scale,
        double(grown(before->switches, after->switches)) * scale};
}

bool fail(const char *what)
{
    std::fprintf(stderr, "bench_idle: %s\n", what);
    return false;
}

struct Figures {
    QList<double> cpu[3], wakeups[3]; // dictionary, bare window, window with the text
    QList<double> minimisedCpu, minimisedWakeups; // the steady stretch
    QList<double> firstMinimisedCpu, firstMinimisedWakeups; // the stretch right after minimising
};

// A program started, painted and settled: its idle cost shown.
std::optional<PerMinute> idleShown(Program &program)
{
    program.setEnvironmentValue(QStringLiteral("MIRULAN_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    if (!program.start() || !program.waitForStderr("mirulan: first paint", 15000))
        return std::nullopt;
    QThread::msleep(kSettleMs);
    return measure(program.pid(), kWindowMs);
}

bool runRound(const QProcessEnvironment &env, Figures &f)
{
    const QString benchDir = QCoreApplication::applicationDirPath();
    Program dictionary(QStringLiteral(MIRULAN_PROGRAM_DIR), QStringLiteral(MIRULAN_EXECUTABLE_NAME), env);
    Program bare(benchDir, QStringLiteral("startup_baseline"), env);
    bare.setEnvironmentValue(QStringLiteral("MIRULAN_BASELINE_STAY"), QStringLiteral("1"));
    Program withText(benchDir, QStringLiteral("memory_baseline"), env);
    int side = 0;
    for (Program *program : {&dictionary, &bare, &withText}) {
        const std::optional<PerMinute> m = idleShown(*program);
        if (!m)
            return fail(side == 0 ? "the dictionary did not paint" : "a baseline did not paint");
        f.cpu[side] << m->cpuS;
        f.wakeups[side] << m->wakeups;
        if (side == 0) {
            // Minimised by the launcher's own button (the fifth icon at the top right).
            const QString launcher = waitForLauncher(program->pid());
            if (launcher.isEmpty())
                return fail("no launcher window");
            const QRect g = windowGeometry(launcher);
            const QRect button = mirulan::launcher::layout::iconRect(4);
            const QPoint origin((g.width() - 800) / 2, (g.height() - 600) / 2);
            clickAt(launcher, origin.x() + button.center().x(), origin.y() + button.center().y());
            QThread::msleep(1000);
            const std::optional<PerMinute> first = measure(program->pid(), kWindowMs);
            const std::optional<PerMinute> minimised = measure(program->pid(), kWindowMs);
            if (!first || !minimised)
                return fail("the dictionary ended while minimised");
            f.firstMinimisedCpu << first->cpuS;
            f.firstMinimisedWakeups << first->wakeups;
            f.minimisedCpu << minimised->cpuS;
            f.minimisedWakeups << minimised->wakeups;
        }
        program->killHard();
        ++side;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs(
            "bench_idle: needs an X display (try: xvfb-run -a -s \"-screen 0 1280x1024x24\" build/bench/bench_idle)\n",
            stderr);
        return 1;
    }
    Session session;
    Figures f;
    std::printf("idle cost per minute (from %d s stretches, %d s after the first paint), medians of %d rounds, the "
                "sides taking turns\n",
        kWindowMs / 1000, kSettleMs / 1000, kRounds);
    for (int round = 0; round < kRounds; ++round) {
        if (!runRound(session.environment(), f))
            return 1;
        std::printf("  round %d: dictionary %.3f s, %.0f wake-ups; minimised %.3f s, %.0f wake-ups, then %.3f s, "
                    "%.0f; bare window %.3f s, %.0f; window with the text %.3f s, %.0f\n",
            round + 1, f.cpu[0].last(), f.wakeups[0].last(), f.firstMinimisedCpu.last(), f.firstMinimisedWakeups.last(),
            f.minimisedCpu.last(), f.minimisedWakeups.last(), f.cpu[1].last(), f.wakeups[1].last(), f.cpu[2].last(),
            f.wakeups[2].last());
    }
    using mirulan::bench::median;
    const double cpu = median(f.cpu[0]), wakeups = median(f.wakeups[0]);
    const double minimisedWakeups = median(f.minimisedWakeups);
    std::printf("shown, read-me scrolling: dictionary %.3f s CPU and %.0f wake-ups per minute; minimal window %.3f s "
                "and %.0f, with the launcher's text %.3f s and %.0f (target: at most %.1f s, %s)\n",
        cpu, wakeups, median(f.cpu[1]), median(f.wakeups[1]), median(f.cpu[2]), median(f.wakeups[2]), kCpuTarget,
        cpu <= kCpuTarget ? "met" : "missed");
    std::printf("minimised: dictionary %.3f s CPU and %.0f wake-ups per minute right after minimising, then %.3f s "
                "and %.0f (target: %.0f wake-ups, %s)\n",
        median(f.firstMinimisedCpu), median(f.firstMinimisedWakeups), median(f.minimisedCpu), minimisedWakeups,
        kMinimisedWakeupsTarget, minimisedWakeups <= kMinimisedWakeupsTarget ? "met" : "missed");
    return 0;
}
