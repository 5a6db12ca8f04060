#pragma once

// The tools a user counts the lines holding a fixed string with, as the
// baselines of the full-text figures: grep -c -F and ripgrep's rg -c -F (the
// faster of the two).  Each runs as a process of its own; its start alone is
// timed on an empty file, so that a benchmark can leave the start out.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace mirulan::bench {

struct LineCounter {
    const char *name; // as printed
    QString program;
    QStringList options;
};

inline QList<LineCounter> lineCounters()
{
    // rg without a configuration file, so that the user's settings change
    // nothing.
    return {{"grep -c -F", QStringLiteral("grep"), {QStringLiteral("-c"), QStringLiteral("-F")}},
        {"rg -c -F", QStringLiteral("rg"),
            {QStringLiteral("--no-config"), QStringLiteral("-c"), QStringLiteral("-F")}}};
}

// The tool's count of file's lines holding needle; ms, its time with its start.
inline int countLines(const LineCounter &tool, const QString &needle, const QString &file, double *ms = nullptr)
{
    QProcess process;
    QElapsedTimer clock;
    clock.start();
    process.start(tool.program, tool.options + QStringList{needle, file});
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() > 1)
        qFatal("%s failed (is it installed? rg is Debian's ripgrep): %s", tool.name,
            process.readAllStandardError().constData());
    if (ms)
        *ms = clock.nsecsElapsed() / 1e6;
    return process.readAllStandardOutput().trimmed().toInt(); // rg prints nothing for no line
}

} // namespace mirulan::bench
