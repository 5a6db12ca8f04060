#include "Sha256.h"

#include <QFile>
#include <openssl/evp.h>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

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

struct BackgroundSha256::Queue {
    static constexpr size_t kMaxQueued = 32; // bounds the memory a slow hash may hold
    static constexpr size_t kMaxSpare = 4;

    explicit Queue(Sha256 &h) : hash(h), worker([this] { run(); }) {}

    void run()
    {
        std::unique_lock lock(mutex);
        while (true) {
            ready.wait(lock, [this] { return !chunks.empty() || done; });
            if (chunks.empty())
                return;
            QByteArray chunk = std::move(chunks.front());
            chunks.pop_front();
            room.notify_one();
            lock.unlock();
            hash.addData(chunk);
            lock.lock();
            // Hashed chunks are filled again: fresh memory costs a page fault per page.
            if (spare.size() < kMaxSpare)
                spare.push_back(std::move(chunk));
        }
    }

    void push()
    {
        filling.resize(used);
        std::unique_lock lock(mutex);
        room.wait(lock, [this] { return chunks.size() < kMaxQueued; });
        chunks.push_back(std::move(filling));
        ready.notify_one();
        if (!spare.empty()) {
            filling = std::move(spare.back());
            spare.pop_back();
        }
        lock.unlock();
        filling.resize(kChunk);
        used = 0;
    }

    void finish()
    {
        if (!worker.joinable())
            return;
        if (used > 0)
            push();
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        ready.notify_one();
        worker.join();
    }

    Sha256 &hash;
    QByteArray filling{kChunk, Qt::Uninitialized};
    qsizetype used = 0;
    std::mutex mutex;
    std::condition_variable ready;
    std::condition_variable room;
    std::deque<QByteArray> chunks;
    std::deque<QByteArray> spare;
    bool done = false;
    std::thread worker;
};

BackgroundSha256::BackgroundSha256(Sha256 &hash) : m_queue(std::make_unique<Queue>(hash)) {}

BackgroundSha256::~BackgroundSha256()
{
    finish();
}

char *BackgroundSha256::room(qsizetype n)
{
    if (m_queue->used + n > kChunk)
        m_queue->push();
    return m_queue->filling.data() + m_queue->used;
}

void BackgroundSha256::commit(qsizetype n)
{
    m_queue->used += n;
    if (m_queue->used == kChunk)
        m_queue->push();
}

void BackgroundSha256::finish()
{
    m_queue->finish();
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
        const qint64 n = file.read(buffer.data(), std::min<qint64>(left, buffer.size()));
        if (n <= 0)
            return false;
        hash.addData(QByteArrayView(buffer.constData(), n));
        left -= n;
    }
    return true;
}

} // namespace mirulan::update
