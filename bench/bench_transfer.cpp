// The updater's transfer of one large file over loopback against curl
// fetching the same file from the same server: medians of 5 alternating
// rounds (ours, curl, curl's start alone).  Target: TransferFile's throughput
// at least 0.9 times curl's.  TransferFile does all of its work: the HEAD
// request, the ranged GET, each piece written and hashed as it arrives, the
// progress callback every 16 ms, and the SHA-256 check; curl only downloads.  Process start is counted on neither side:
// curl's, timed alone (curl --version), is taken off its time.
#include "AlternatingRuns.h"
#include "FileTransfer.h"
#include "ScriptedUpdateServer.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

using namespace mirulan;

int run(int argc, char **argv);

int main(int argc, char **argv)
{
    try {
        return run(argc, argv);
    } catch (const std::runtime_error &) {
        return 1; // said why already
    }
}

int run(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const qint64 size = (argc > 1 ? QByteArray(argv[1]).toLongLong() : 256) * 1024 * 1024;
    QByteArray content(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32 *>(content.data()), static_cast<qsizetype>(size / 4));
    const update::ExpectedFile expected{size, QCryptographicHash::hash(content, QCryptographicHash::Sha256)};

    test::ScriptedUpdateServer server;
    server.put(QByteArray("velqa/update/big.bin"), test::Resource{content});
    const QString url = server.address() + QStringLiteral("/velqa/update/big.bin");
    QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench_transfer-XXXXXX"));
    const QString ours = dir.filePath(QStringLiteral("ours.bin"));
    const QString theirs = dir.filePath(QStringLiteral("curl.bin"));

    const auto runOurs = [&]() -> double {
        QFile::remove(ours);
        qint64 blocks = 0;
        update::FileTransfer transfer({{}, [&](qint64, qint64) { ++blocks; }});
        QElapsedTimer clock;
        clock.start();
        if (!transfer.TransferFile(url, ours, expected)) {
            std::fprintf(stderr, "TransferFile failed\n");
            throw std::runtime_error("benchmark failed");
        }
        return clock.nsecsElapsed() / 1e6;
    };
    const auto runCurl = [](const QStringList &arguments) {
        QProcess curl;
        curl.setStandardOutputFile(QProcess::nullDevice());
        curl.start(QStringLiteral("curl"), arguments);
        if (!curl.waitForFinished(600000) || curl.exitCode() != 0) {
            std::fprintf(stderr, "curl failed (is it installed?)\n");
            throw std::runtime_error("benchmark failed");
        }
    };
    const auto fetchWithCurl = bench::timed([&] {
        QFile::remove(theirs);
        runCurl({QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-o"), theirs, url});
        if (QFileInfo(theirs).size() != size) {
            std::fprintf(
                stderr, "curl fetched %lld bytes, not %lld\n", qlonglong(QFileInfo(theirs).size()), qlonglong(size));
            throw std::runtime_error("benchmark failed");
        }
    });
    const auto startCurl = bench::timed([&] { runCurl({QStringLiteral("--version")}); });

    constexpr int kRounds = 5;
    constexpr double kTarget = 0.9;
    const QList<double> medians = bench::alternatingMediansMs(kRounds, {runOurs, fetchWithCurl, startCurl});
    const double oursS = medians[0] / 1e3;
    const double curlS = (medians[1] - medians[2]) / 1e3;
    const double mb = size / (1024.0 * 1024.0);
    std::printf("file: %.0f MiB over 127.0.0.1, medians of %d alternating rounds (TransferFile, curl, curl's start)\n",
        mb, kRounds);
    std::printf("curl:         %7.3f s  %8.1f MiB/s  (%.3f s with its start, %.3f s the start alone)\n", curlS,
        mb / curlS, medians[1] / 1e3, medians[2] / 1e3);
    std::printf("TransferFile: %7.3f s  %8.1f MiB/s  (HEAD + ranged GET, written and hashed as it "
                "arrives, SHA-256 checked)\n",
        oursS, mb / oursS);
    const double ratio = curlS / oursS;
    std::printf("ratio (TransferFile throughput / curl's): %.2f (target: at least %.1f, %s)\n", ratio, kTarget,
        ratio >= kTarget ? "met" : "missed");
    return 0;
}
