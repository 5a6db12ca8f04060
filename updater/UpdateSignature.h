#pragma once

#include <QByteArray>

// Ed25519 detached signatures (libsodium) over update descriptors.  Keys and
// signatures travel as text: hex for keys, base64 for signatures.
namespace mirulan::update {

inline constexpr int kPublicKeyBytes = 32;
inline constexpr int kSeedBytes = 32;
inline constexpr int kSignatureBytes = 64;

// The raw public key of a 64-digit hex text, or empty when it is not one.
QByteArray publicKeyFromHex(const QByteArray &hex);

// A new key pair: the secret seed and its public key, raw.
struct KeyPair {
    QByteArray seed;
    QByteArray publicKey;
};
KeyPair makeKeyPair();
KeyPair keyPairFromSeed(const QByteArray &seed);

// The signature file's text: base64 of the 64-byte signature and a line end.
QByteArray signDetached(const QByteArray &message, const QByteArray &seed);

// Whether signatureFile (as above, surrounding blanks allowed) is a valid
// signature of message by publicKey.
bool verifyDetached(const QByteArray &message, const QByteArray &signatureFile, const QByteArray &publicKey);

} // namespace mirulan::update
