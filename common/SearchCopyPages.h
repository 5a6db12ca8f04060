#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace mirulan::searchcopy {

// The search copy's table read straight from data.db's pages, beside the
// engine: each page is read and decrypted (AES-256-CBC with the file's key
// and the page's IV, as the engine's cipher writes it) and the table's
// b-tree walked here.  A whole-table search so skips the engine's page
// cache, its copies and the per-page HMAC, which cost it more than the
// decryption itself; the file is read-only and checked whole when an update
// installs it.  What the engine would call damaged (a page that is no page
// of the tree, a cell or record out of its bounds) throws DamagedDataFile.
// Opened once per search object; its readers may run on several threads.
class SearchCopyPages {
public:
    // The table rooted at rootPage of the file at path, whose key is the
    // engine's raw key literal x'…' (rawDatabaseKey()).  Null when the file
    // is not one this reader knows (its first page does not decrypt to the
    // database header with that key and page size): the engine then reads
    // the copy.  Throws DamagedDataFile when the tree above the leaves is
    // damaged.
    static std::unique_ptr<SearchCopyPages> open(
        const QString &path, const QByteArray &keyLiteral, qint64 rootPage, int pageSize);
    ~SearchCopyPages();
    SearchCopyPages(const SearchCopyPages &) = delete;
    SearchCopyPages &operator=(const SearchCopyPages &) = delete;

    // One thread's walk: its cipher context and page buffers.
    class Reader {
    public:
        explicit Reader(const SearchCopyPages &file);
        ~Reader();
        Reader(const Reader &) = delete;
        Reader &operator=(const Reader &) = delete;
        // Calls visit with the rowid and the stored record of every row
        // whose rowid lies in [firstRowid, lastRowid], in rowid order, until
        // visit returns false.  The record is valid during the call.
        void forEach(
            qint64 firstRowid, qint64 lastRowid, const std::function<bool(qint64 rowid, QByteArrayView record)> &visit);

    private:
        friend class SearchCopyPages;
        // The page decrypted into buffer, checked against its HMAC first
        // when asked; throws when it cannot be read.
        const uchar *page(quint32 number, std::vector<uchar> &buffer, bool checked = false);
        // The same into to, which takes the page's usable size.
        void decryptPage(quint32 number, uchar *to, bool checked = false);
        const SearchCopyPages &m_file;
        EVP_CIPHER_CTX *m_cipher = nullptr;
        std::vector<uchar> m_stored, m_leaf;
        QByteArray m_record;
    };

private:
    SearchCopyPages() = default;
    struct Leaf {
        quint32 page;
        qint64 lastRowid; // no row of the leaf has a larger one
    };
    void readTree(Reader &reader, quint32 page, qint64 lastRowid, int depth);

    int m_fd = -1;
    int m_pageSize = 0;
    int m_usable = 0; // the page less the cipher's IV and HMAC
    quint32 m_pages = 0;
    QByteArray m_key; // 32 bytes
    QByteArray m_hmacKey; // empty: the file has no page HMAC
    std::vector<Leaf> m_leaves;
    quint32 m_treePages = 0; // pages above the leaves, read by open()
};

} // namespace mirulan::searchcopy
