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

// SHA-256 of a local file's first `length` bytes (all of it for -1) into
// hash; false when it cannot be read that far.
bool hashFile(const QString &path, qint64 length, Sha256 &hash);
// The same for a file already open for reading, from its start.
bool hashFile(QFile &file, qint64 length, Sha256 &hash);

} // namespace mirulan::update
