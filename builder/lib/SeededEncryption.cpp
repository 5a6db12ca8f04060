#include "SeededEncryption.h"

#include "AppError.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QtEndian>
#include <cstring>

// The engine draws its randomness through the crypto library's RAND_bytes;
// the library still honours a replaced random method, which is the one hook
// that reaches the salt and the IVs.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rand.h>

namespace mirulan::data {

namespace {

// SHA-256 in counter mode over the seed: unpredictable without the seed,
// never repeating within one file.
struct Stream {
    QMutex lock;
    QByteArray seed;
    quint64 counter = 0;
    QByteArray pending;
    const RAND_METHOD *previous = nullptr;
    bool active = false;
};

Stream &stream()
{
    static Stream s;
    return s;
}

int streamBytes(unsigned char *out, int count)
{
    Stream &s = stream();
    QMutexLocker locker(&s.lock);
    while (s.pending.size() < count) {
        QCryptographicHash block(QCryptographicHash::Sha256);
        block.addData(s.seed);
        const quint64 n = qToLittleEndian(s.counter++);
        block.addData(QByteArrayView(reinterpret_cast<const char *>(&n), sizeof n));
        s.pending += block.result();
    }
    std::memcpy(out, s.pending.constData(), size_t(count));
    s.pending.remove(0, count);
    return 1;
}

int streamSeed(const void *, int)
{
    return 1;
}
int streamAdd(const void *, int, double)
{
    return 1;
}
int streamStatus()
{
    return 1;
}

const RAND_METHOD kStreamMethod = {
    streamSeed,
    streamBytes,
    nullptr,
    streamAdd,
    streamBytes,
    streamStatus,
};

} // namespace

SeededEncryption::SeededEncryption(const QByteArray &seed)
{
    Stream &s = stream();
    QMutexLocker locker(&s.lock);
    if (s.active)
        throw AppError(QStringLiteral("a seeded database is already being written"));
    s.seed = QCryptographicHash::hash(QByteArray("mirulan data.db stream\n") + seed, QCryptographicHash::Sha256);
    s.counter = 0;
    s.pending.clear();
    s.previous = RAND_get_rand_method();
    if (RAND_set_rand_method(&kStreamMethod) != 1)
        throw AppError(QStringLiteral("cannot seed the database encryption"));
    s.active = true;
}

SeededEncryption::~SeededEncryption()
{
    Stream &s = stream();
    QMutexLocker locker(&s.lock);
    RAND_set_rand_method(s.previous);
    s.seed.fill('\0');
    s.pending.fill('\0');
    s.active = false;
}

} // namespace mirulan::data
