/*
 * Creates Ed25519 key pairs, signs messages and checks signatures through libsodium. Key
 * derivation and signing both go through expandSeed, which starts the library and rebuilds the
 * secret key from the 32-byte seed, so the seed is all a signer has to keep. A seed of the wrong
 * size throws, whereas an unusable public key or signature text gives an empty result or false.
 */
#include "UpdateSignature.h"

#include <sodium.h>
#include <stdexcept>

namespace mirulan::update {

namespace {

void initSodium()
{
    // The static keeps the first result for the whole process. sodium_init returns 1 when the
    // library was already initialised, so 0 and 1 both count as success.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium cannot be initialised");
}

// The secret key and public key of a seed; the caller wipes the secret key.
void expandSeed(const QByteArray &seed, unsigned char (&pk)[crypto_sign_PUBLICKEYBYTES],
    unsigned char (&sk)[crypto_sign_SECRETKEYBYTES])
{
    initSodium();
    if (seed.size() != kSeedBytes)
        throw std::invalid_argument("a signing seed has 32 bytes");
    crypto_sign_seed_keypair(pk, sk, reinterpret_cast<const unsigned char *>(seed.constData()));
}

} // namespace

QByteArray publicKeyFromHex(const QByteArray &hex)
{
    const QByteArray t = hex.trimmed();
    // Length and digits are checked here because QByteArray::fromHex skips invalid characters
    // instead of failing.
    if (t.size() != 2 * kPublicKeyBytes)
        return {};
    for (char c : t)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return {};
    return QByteArray::fromHex(t);
}

KeyPair makeKeyPair()
{
    initSodium();
    QByteArray seed(kSeedBytes, Qt::Uninitialized);
    randombytes_buf(seed.data(), static_cast<size_t>(seed.size()));
    return keyPairFromSeed(seed);
}

KeyPair keyPairFromSeed(const QByteArray &seed)
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    expandSeed(seed, pk, sk);
    sodium_memzero(sk, sizeof sk);
    return {seed, QByteArray(reinterpret_cast<const char *>(pk), sizeof pk)};
}

QByteArray signDetached(const QByteArray &message, const QByteArray &seed)
{
    unsigned char pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char sk[crypto_sign_SECRETKEYBYTES];
    expandSeed(seed, pk, sk);
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(message.constData()),
        static_cast<unsigned long long>(message.size()), sk);
    sodium_memzero(sk, sizeof sk);
    return QByteArray(reinterpret_cast<const char *>(sig), sizeof sig).toBase64() + "\n";
}

bool verifyDetached(const QByteArray &message, const QByteArray &signatureFile, const QByteArray &publicKey)
{
    initSodium();
    if (publicKey.size() != kPublicKeyBytes)
        return false;
    const auto decoded
        = QByteArray::fromBase64Encoding(signatureFile.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // libsodium takes no signature length and reads 64 bytes, so a shorter decoded text must not
    // reach it.
    if (!decoded || decoded.decoded.size() != kSignatureBytes)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(decoded.decoded.constData()),
               reinterpret_cast<const unsigned char *>(message.constData()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char *>(publicKey.constData()))
        == 0;
}

} // namespace mirulan::update
