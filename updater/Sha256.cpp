/*
 * Computes SHA-256 digests through OpenSSL's EVP calls, for bytes in memory or the leading part of
 * a file. The constructor starts a digest, addData extends it, and result ends it, so reset must
 * come before further data. Both forms of hashFile add to the caller's digest without resetting or
 * finishing it.
 */
#include "Sha256.h"

#include <QFile>
#include <openssl/evp.h>
#include <stdexcept>

namespace mirulan::update {

struct Sha256::Context {
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    ~Context() { EVP_MD_CTX_free(ctx); }
};

Sha256::Sha256() : m_context(std::make_unique<Context>())
{
    reset();
}

Sha256::~Sha256() = default;

void Sha256::reset()
{
    // The null test also catches a failed EVP_MD_CTX_new.
    if (!m_context->ctx || EVP_DigestInit_ex(m_context->ctx, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available");
}

void Sha256::addData(QByteArrayView bytes)
{
    EVP_DigestUpdate(m_context->ctx, bytes.data(), static_cast<size_t>(bytes.size()));
}

QByteArray Sha256::result()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context->ctx, digest, &length);
    return QByteArray(reinterpret_cast<const char *>(digest), static_cast<qsizetype>(length));
}

QByteArray Sha256::hash(QByteArrayView bytes)
{
    Sha256 h;
    h.addData(bytes);
    return h.result();
}

bool hashFile(const QString &path, qint64 length, Sha256 &hash)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && hashFile(file, length, hash);
}

bool hashFile(QFile &file, qint64 length, Sha256 &hash)
{
    if (length < 0)
        length = file.size();
    if (!file.seek(0))
        return false;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 left = length;
    while (left > 0) {
        // The smaller bound keeps bytes after length out of the digest.
        const qint64 n = file.read(buffer.data(), std::min<qint64>(left, buffer.size()));
        // A file shorter than length ends here, with its bytes already in hash.
        if (n <= 0)
            return false;
        hash.addData(QByteArrayView(buffer.constData(), n));
        left -= n;
    }
    return true;
}

} // namespace mirulan::update
