#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>

struct sqlite3;
struct sqlite3_stmt;

namespace mirulan::data {

class WordIndexes;

// Writes a data.db: an SQLCipher database keyed with the given password,
// tables zi, ci, cy and xhy.  Rows keep the order in which they are added;
// the jieshi columns of zi and ci are stored encoded, as bytes.
class DatabaseWriter {
public:
    // Replaces any file at path.  Throws AppError on failure.  The masks
    // default to the program's own.
    DatabaseWriter(const QString &path, const QByteArray &password);
    DatabaseWriter(const QString &path, const QByteArray &password, JieshiMasks ziMasks, JieshiMasks ciMasks);
    ~DatabaseWriter();
    DatabaseWriter(const DatabaseWriter &) = delete;
    DatabaseWriter &operator=(const DatabaseWriter &) = delete;

    void addZi(const QString &hanzi, const QString &explanation);
    void addCi(const QString &ciyu, const QString &explanation);
    void addCy(const QString &name, const QString &py, const QString &nr, const QString &cc, const QString &lz);
    void addXhy(const QString &xhy);
    // The drawn strokes of a character for the stroke-order animation, in
    // table zi_strokes whose rowid is the character's code point.
    void addStrokes(char32_t codePoint, const QByteArray &packed);

    // The word window's indexes, written by finish(); must outlive it.
    void addWordIndexes(const WordIndexes &indexes) { m_wordIndexes = &indexes; }

    // Builds the indexes and commits; the writer is unusable afterwards.
    void finish();

private:
    void exec(const char *sql);
    void insert(sqlite3_stmt *stmt, const QList<QByteArray> &values, const QList<bool> &asBlob);

    QString m_path;
    JieshiMasks m_ziMasks;
    JieshiMasks m_ciMasks;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_zi = nullptr;
    sqlite3_stmt *m_ci = nullptr;
    sqlite3_stmt *m_cy = nullptr;
    sqlite3_stmt *m_xhy = nullptr;
    sqlite3_stmt *m_strokes = nullptr; // made with the table by the first addStrokes
    const WordIndexes *m_wordIndexes = nullptr;
};

// Writes a scrambled list file from its plain GBK text.
void writeListFile(const QString &path, const QByteArray &plainGbk, const QByteArray &key);

} // namespace mirulan::data
