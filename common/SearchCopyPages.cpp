#include "SearchCopyPages.h"

#include "DamagedDataFile.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QtEndian>

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace mirulan::searchcopy {

namespace {

// The first page begins with the file's salt, which is not encrypted.
constexpr int kSaltBytes = 16;
// What the cipher keeps at the end of every page: the IV and the HMAC-SHA1,
// rounded up to whole cipher blocks; the IV alone for a file without HMAC.
constexpr int kReserves[] = {48, 16};
constexpr int kKeyBytes = 32;
constexpr int kIvBytes = 16;
constexpr unsigned kHmacBytes = 20;
// The HMAC key: PBKDF2 of the key over the salt masked with this byte.
constexpr char kHmacSaltMask = 0x3A;
constexpr int kHmacKeyRounds = 2;
constexpr int kMaxDepth = 20;
// Far above any block; a length beyond it is damage, not a record to allocate.
constexpr quint64 kMaxRecordBytes = quint64(256) << 20;

constexpr uchar kInteriorTablePage = 0x05;
constexpr uchar kLeafTablePage = 0x0D;

quint16 be16(const uchar *p)
{
    return quint16((p[0] << 8) | p[1]);
}

quint32 be32(const uchar *p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
}

// The file format's variable-length integer at p; its length, 0 when it
// runs past end.
int readVarint(const uchar *p, const uchar *end, quint64 &value)
{
    value = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return 0;
        if (i == 8) {
            value = (value << 8) | p[i];
            return 9;
        }
        value = (value << 7) | (p[i] & 0x7F);
        if (!(p[i] & 0x80))
            return i + 1;
    }
    return 0;
}

[[noreturn]] void damaged(const QString &what)
{
    throw damagedDatabase(QStringLiteral("search copy: %1").arg(what));
}

bool readWhole(int fd, uchar *to, size_t size, off_t at)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, to, size, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        size -= size_t(got);
        at += got;
    }
    return true;
}

bool decrypt(EVP_CIPHER_CTX *cipher, const uchar *in, uchar *out, int size, const uchar *iv)
{
    int written = 0;
    return EVP_DecryptInit_ex(cipher, nullptr, nullptr, nullptr, iv) == 1 && EVP_CIPHER_CTX_set_padding(cipher, 0) == 1
        && EVP_DecryptUpdate(cipher, out, &written, in, size) == 1 && written == size;
}

EVP_CIPHER_CTX *newCipher(const QByteArray &key)
{
    EVP_CIPHER_CTX *cipher = EVP_CIPHER_CTX_new();
    if (!cipher)
        throw std::bad_alloc();
    if (EVP_DecryptInit_ex(
            cipher, EVP_aes_256_cbc(), nullptr, reinterpret_cast<const uchar *>(key.constData()), nullptr)
        != 1) {
        EVP_CIPHER_CTX_free(cipher);
        throw std::bad_alloc();
    }
    return cipher;
}

} // namespace

std::unique_ptr<SearchCopyPages> SearchCopyPages::open(
    const QString &path, const QByteArray &keyLiteral, qint64 rootPage, int pageSize)
{
    // x'<64 hex digits>'
    if (!keyLiteral.startsWith("x'") || !keyLiteral.endsWith('\'') || pageSize < 512)
        return nullptr;
    const QByteArray key = QByteArray::fromHex(keyLiteral.mid(2, keyLiteral.size() - 3));
    if (key.size() != kKeyBytes)
        return nullptr;
    std::unique_ptr<SearchCopyPages> file(new SearchCopyPages);
    file->m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat status { };
    if (file->m_fd < 0 || ::fstat(file->m_fd, &status) != 0 || status.st_size < pageSize
        || status.st_size % pageSize != 0 || status.st_size / pageSize > std::numeric_limits<quint32>::max())
        return nullptr;
    file->m_pageSize = pageSize;
    file->m_pages = quint32(status.st_size / pageSize);
    file->m_key = key;

    // The key and the layout are right when the first page decrypts to the
    // database header: its page size, its reserve and the fixed payload
    // fractions 64, 32, 32.
    std::vector<uchar> first(static_cast<size_t>(pageSize));
    if (!readWhole(file->m_fd, first.data(), first.size(), 0))
        return nullptr;
    EVP_CIPHER_CTX *cipher = newCipher(key);
    for (const int reserve : kReserves) {
        std::vector<uchar> page = first;
        const int usable = pageSize - reserve;
        const uint storedSize = pageSize == 65536 ? 1 : uint(pageSize);
        if (decrypt(
                cipher, page.data() + kSaltBytes, page.data() + kSaltBytes, usable - kSaltBytes, page.data() + usable)
            && be16(page.data() + 16) == storedSize && page[20] == reserve && page[21] == 64 && page[22] == 32
            && page[23] == 32) {
            file->m_usable = usable;
            break;
        }
    }
    EVP_CIPHER_CTX_free(cipher);
    if (file->m_usable == 0)
        return nullptr;
    if (file->m_pageSize - file->m_usable >= kIvBytes + int(kHmacBytes)) {
        QByteArray salt(reinterpret_cast<const char *>(first.data()), kSaltBytes);
        for (char &c : salt)
            c ^= kHmacSaltMask;
        file->m_hmacKey.resize(kKeyBytes);
        if (PKCS5_PBKDF2_HMAC_SHA1(key.constData(), kKeyBytes, reinterpret_cast<const uchar *>(salt.constData()),
                kSaltBytes, kHmacKeyRounds, kKeyBytes, reinterpret_cast<uchar *>(file->m_hmacKey.data()))
            != 1)
            return nullptr;
    }

    if (rootPage < 2 || rootPage > file->m_pages)
        damaged(QStringLiteral("root page %1 outside the file").arg(rootPage));
    Reader reader(*file);
    file->readTree(reader, quint32(rootPage), std::numeric_limits<qint64>::max(), 0);
    return file;
}

SearchCopyPages::~SearchCopyPages()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The leaves below page, in order, each with the largest rowid it may hold.
// The pages above the leaves are few: each is checked against its HMAC as
// the engine would, so that a damaged tree is said, not walked.
void SearchCopyPages::readTree(Reader &reader, quint32 number, qint64 lastRowid, int depth)
{
    // A tree deeper than any the file could hold, or with more pages above
    // its leaves than the file has, loops: damage, not a tree to walk.
    if (depth > kMaxDepth || ++m_treePages > m_pages)
        damaged(QStringLiteral("the tree does not end (page %1)").arg(number));
    std::vector<uchar> buffer;
    const uchar *page = reader.page(number, buffer, true);
    if (page[0] == kLeafTablePage) {
        m_leaves.push_back({number, lastRowid}); // a tree of one page
        return;
    }
    if (page[0] != kInteriorTablePage)
        damaged(QStringLiteral("page %1 is of kind %2").arg(number).arg(page[0]));
    constexpr int header = 12;
    const int cells = be16(page + 3);
    if (header + 2 * cells > m_usable)
        damaged(QStringLiteral("page %1 holds too many cells").arg(number));
    const uchar *end = page + m_usable;
    std::vector<Leaf> children;
    for (int i = 0; i < cells; ++i) {
        const int at = be16(page + header + 2 * i);
        quint64 key = 0;
        if (at < header + 2 * cells || at + 4 > m_usable || readVarint(page + at + 4, end, key) == 0)
            damaged(QStringLiteral("cell %1 of page %2 out of bounds").arg(i).arg(number));
        const qint64 bound = std::min(qint64(key), lastRowid);
        if (!children.empty() && children.back().lastRowid > bound)
            damaged(QStringLiteral("cell %1 of page %2 out of order").arg(i).arg(number));
        children.push_back({be32(page + at), bound});
    }
    children.push_back({be32(page + 8), lastRowid});
    // Every leaf lies at the same depth: when the first child is a leaf, so
    // are the others, which only the walks then read.
    std::vector<uchar> first;
    if (reader.page(children.front().page, first, true)[0] == kLeafTablePage) {
        if (m_leaves.size() + children.size() > m_pages)
            damaged(QStringLiteral("more leaves than pages below page %1").arg(number));
        m_leaves.insert(m_leaves.end(), children.begin(), children.end());
        return;
    }
    for (const Leaf &child : children)
        readTree(reader, child.page, child.lastRowid, depth + 1);
}

SearchCopyPages::Reader::Reader(const SearchCopyPages &file) : m_file(file), m_cipher(newCipher(file.m_key))
{
}

SearchCopyPages::Reader::~Reader()
{
    EVP_CIPHER_CTX_free(m_cipher);
}

const uchar *SearchCopyPages::Reader::page(quint32 number, std::vector<uchar> &buffer, bool checked)
{
    buffer.resize(size_t(m_file.m_pageSize));
    decryptPage(number, buffer.data(), checked);
    return buffer.data();
}

void SearchCopyPages::Reader::decryptPage(quint32 number, uchar *to, bool checked)
{
    // The first page is the schema's, never one of the copy's.
    if (number < 2 || number > m_file.m_pages)
        damaged(QStringLiteral("page %1 outside the file").arg(number));
    m_stored.resize(size_t(m_file.m_pageSize));
    const uchar *stored = m_stored.data();
    if (!readWhole(m_file.m_fd, m_stored.data(), m_stored.size(), off_t(number - 1) * m_file.m_pageSize))
        damaged(QStringLiteral("page %1 cannot be read").arg(number));
    if (checked && !m_file.m_hmacKey.isEmpty()) {
        // HMAC-SHA1 over the encrypted part and the IV, then the page's
        // number (little-endian), stored after the IV.
        QByteArray signedPart(reinterpret_cast<const char *>(stored), m_file.m_usable + kIvBytes);
        const quint32 le = qToLittleEndian(number);
        signedPart.append(reinterpret_cast<const char *>(&le), sizeof le);
        uchar mac[EVP_MAX_MD_SIZE];
        unsigned macBytes = 0;
        if (!HMAC(EVP_sha1(), m_file.m_hmacKey.constData(), int(m_file.m_hmacKey.size()),
                reinterpret_cast<const uchar *>(signedPart.constData()), size_t(signedPart.size()), mac, &macBytes)
            || macBytes != kHmacBytes || std::memcmp(mac, stored + m_file.m_usable + kIvBytes, kHmacBytes) != 0)
            damaged(QStringLiteral("page %1 fails its HMAC").arg(number));
    }
    if (!decrypt(m_cipher, stored, to, m_file.m_usable, stored + m_file.m_usable))
        damaged(QStringLiteral("page %1 does not decrypt").arg(number));
}

void SearchCopyPages::Reader::forEach(
    qint64 firstRowid, qint64 lastRowid, const std::function<bool(qint64, QByteArrayView)> &visit)
{
    const std::vector<Leaf> &leaves = m_file.m_leaves;
    const qint64 usable = m_file.m_usable;
    // How much of a payload its leaf holds, as the file format has it.
    const qint64 maxLocal = usable - 35;
    const qint64 minLocal = (usable - 12) * 32 / 255 - 23;
    auto leaf = std::lower_bound(
        leaves.begin(), leaves.end(), firstRowid, [](const Leaf &l, qint64 rowid) { return l.lastRowid < rowid; });
    for (; leaf != leaves.end(); ++leaf) {
        const uchar *page = this->page(leaf->page, m_leaf);
        if (page[0] != kLeafTablePage)
            damaged(QStringLiteral("page %1 is no leaf").arg(leaf->page));
        constexpr int header = 8;
        const int cells = be16(page + 3);
        if (header + 2 * cells > usable)
            damaged(QStringLiteral("page %1 holds too many cells").arg(leaf->page));
        const uchar *end = page + usable;
        for (int i = 0; i < cells; ++i) {
            const int at = be16(page + header + 2 * i);
            if (at < header + 2 * cells || at >= usable)
                damaged(QStringLiteral("cell %1 of page %2 out of bounds").arg(i).arg(leaf->page));
            const uchar *cell = page + at;
            quint64 size = 0, key = 0;
            const int sizeBytes = readVarint(cell, end, size);
            const int keyBytes = sizeBytes ? readVarint(cell + sizeBytes, end, key) : 0;
            if (keyBytes == 0 || size > kMaxRecordBytes)
                damaged(QStringLiteral("cell %1 of page %2 out of bounds").arg(i).arg(leaf->page));
            const qint64 rowid = qint64(key);
            if (rowid < firstRowid)
                continue;
            if (rowid > lastRowid)
                return;
            const qint64 payload = qint64(size);
            qint64 local = payload;
            if (payload > maxLocal) {
                const qint64 k = minLocal + (payload - minLocal) % (usable - 4);
                local = k <= maxLocal ? k : minLocal;
            }
            const uchar *data = cell + sizeBytes + keyBytes;
            if (end - data < local + (local < payload ? 4 : 0))
                damaged(QStringLiteral("cell %1 of page %2 out of bounds").arg(i).arg(leaf->page));
            QByteArrayView record(data, local);
            if (local < payload) {
                // The rest lies on a chain of overflow pages, each of them
                // the next one's number and then its part.
                // Each overflow page decrypts straight into its place: its
                // first four bytes, the next one's number, over the last
                // four of the part before, which are put back.  Room for a
                // whole page past the end.
                m_record.resize(payload + usable);
                auto *assembled = reinterpret_cast<uchar *>(m_record.data());
                std::memcpy(assembled, data, size_t(local));
                qint64 filled = local;
                quint32 next = be32(data + local);
                while (filled < payload) {
                    uchar *to = assembled + filled - 4;
                    uchar before[4];
                    std::memcpy(before, to, sizeof before);
                    decryptPage(next, to);
                    next = be32(to);
                    std::memcpy(to, before, sizeof before);
                    filled += std::min(usable - 4, payload - filled);
                }
                record = QByteArrayView(m_record).first(payload);
            }
            if (!visit(rowid, record))
                return;
        }
        if (leaf->lastRowid >= lastRowid)
            return;
    }
}

} // namespace mirulan::searchcopy
