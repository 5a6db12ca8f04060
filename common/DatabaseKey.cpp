#include "DatabaseKey.h"

#include <QFile>
#include <QHash>

#include <mutex>

#include <fcntl.h>
#include <unistd.h>

#include <openssl/evp.h>

namespace mirulan {

namespace {
constexpr int kSaltLength = 16;
constexpr int kKeyLength = 32;
constexpr int kRounds = 64000;
} // namespace

QByteArray rawDatabaseKey(const QString &path, const QByteArray &password)
{
    // A plain descriptor, not a QFile: connections are opened on the scan's
    // threads, and a QObject whose making runs out of memory there does not
    // unwind cleanly (it crashed the program instead of failing the search).
    char saltBytes[kSaltLength];
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t got = ::read(fd, saltBytes, kSaltLength);
    ::close(fd);
    if (got != kSaltLength)
        return {};
    const QByteArray salt(saltBytes, kSaltLength);

    // Connections of one walk are opened on several threads at once.  The
    // lock is held through the derivation, so that they wait for the first
    // one's key instead of each deriving it again.
    static QHash<QByteArray, QByteArray> derived;
    static std::mutex lock;
    const std::lock_guard guard(lock);
    const QByteArray cacheKey = salt + password;
    if (const auto it = derived.constFind(cacheKey); it != derived.constEnd())
        return it.value();

    unsigned char key[kKeyLength];
    if (PKCS5_PBKDF2_HMAC_SHA1(password.constData(), static_cast<int>(password.size()),
            reinterpret_cast<const unsigned char *>(salt.constData()), kSaltLength, kRounds, kKeyLength, key)
        != 1)
        return {};
    const QByteArray literal = "x'" + QByteArray(reinterpret_cast<const char *>(key), kKeyLength).toHex() + '\'';
    derived.insert(cacheKey, literal);
    return literal;
}

} // namespace mirulan
