#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

class QFile;

namespace mirulan::update {

// SHA-256 through OpenSSL, which uses the processor's SHA instructions: an
// update file is hashed as it arrives, and Qt's own digest (about 95 MB/s
// here) would be slower than the loopback transfer itself.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void addData(QByteArrayView bytes);
    QByteArray result(); // 32 bytes; the digest is finished
    void reset();

    static QByteArray hash(QByteArrayView bytes);

private:
    struct Context;
    std::unique_ptr<Context> m_context;
};

// Feeds a hash on a thread of its own, in chunks of 1 MiB, so that hashing a
// transfer overlaps with receiving it.  The caller reads each block straight
// into the chunk being filled (room, then commit what arrived), which saves
// copying every byte once more.  finish() waits for the last chunk.
class BackgroundSha256 {
public:
    static constexpr qsizetype kChunk = 1 << 20;

    explicit BackgroundSha256(Sha256 &hash);
    ~BackgroundSha256(); // finishes
    BackgroundSha256(const BackgroundSha256 &) = delete;
    BackgroundSha256 &operator=(const BackgroundSha256 &) = delete;

    // Space for the next n bytes (at most kChunk); valid until commit.
    char *room(qsizetype n);
    // The first n bytes of that space are data to hash.
    void commit(qsizetype n);
    void finish();

private:
    struct Queue;
    std::unique_ptr<Queue> m_queue;
};

// SHA-256 of a local file's first `length` bytes (all of it for -1) into
// hash; false when it cannot be read that far.
bool hashFile(const QString &path, qint64 length, Sha256 &hash);
// The same for a file already open for reading, from its start.
bool hashFile(QFile &file, qint64 length, Sha256 &hash);

} // namespace mirulan::update
