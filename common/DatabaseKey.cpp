#include "DatabaseKey.h"

#include <QFile>
#include <QHash>

#include <mutex>

#include <openssl/evp.h>

namespace mirulan {

namespace {
constexpr int kSaltLength = 16;
constexpr int kKeyLength = 32;
constexpr int kRounds = 64000;
} // namespace

QByteArray rawDatabaseKey(const QString &path, const QByteArray &password)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = file.read(kSaltLength);
    if (salt.size() != kSaltLength)
        return {};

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
                               reinterpret_cast<const unsigned char *>(salt.constData()), kSaltLength, kRounds,
                               kKeyLength, key)
        != 1)
        return {};
    const QByteArray literal = "x'" + QByteArray(reinterpret_cast<const char *>(key), kKeyLength).toHex() + '\'';
    derived.insert(cacheKey, literal);
    return literal;
}

} // namespace mirulan
