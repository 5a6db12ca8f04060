// The updater's transfer of one large file over loopback against curl
// fetching the same file from the same server, alternating, best of three.
// TransferFile does all of its work: the HEAD request, the ranged GET, blocks
// of 4096 bytes appended as they come, the progress callback and event
// handling every 16 ms, and the SHA-256 check; curl only downloads.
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

using namespace mirulan;

int main(int argc, char **argv)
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
        update::FileTransfer transfer({{}, [&](qint64, qint64) { ++blocks; }, [] { QCoreApplication::processEvents(); }});
        QElapsedTimer clock;
        clock.start();
        if (!transfer.TransferFile(url, ours, expected)) {
            std::fprintf(stderr, "TransferFile failed\n");
            std::exit(1);
        }
        return clock.nsecsElapsed() / 1e9;
    };
    const auto runCurl = [&]() -> double {
        QFile::remove(theirs);
        QProcess curl;
        QElapsedTimer clock;
        clock.start();
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-f"), QStringLiteral("-o"), theirs, url});
        if (!curl.waitForFinished(600000) || curl.exitCode() != 0 || QFileInfo(theirs).size() != size) {
            std::fprintf(stderr, "curl failed (is it installed?)\n");
            std::exit(1);
        }
        return clock.nsecsElapsed() / 1e9;
    };

    double bestOurs = 1e9;
    double bestCurl = 1e9;
    for (int round = 0; round < 3; ++round) {
        bestCurl = std::min(bestCurl, runCurl());
        bestOurs = std::min(bestOurs, runOurs());
    }
    const double mb = size / (1024.0 * 1024.0);
    std::printf("file: %.0f MiB over 127.0.0.1, best of 3 each, alternating\n", mb);
    std::printf("curl:         %7.3f s  %8.1f MiB/s\n", bestCurl, mb / bestCurl);
    std::printf("TransferFile: %7.3f s  %8.1f MiB/s  (HEAD + ranged GET, 4096-byte blocks, events every 16 ms, SHA-256 checked)\n", bestOurs,
                mb / bestOurs);
    std::printf("ratio (TransferFile throughput / curl's): %.2f\n", bestCurl / bestOurs);
    return 0;
}
