#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

namespace mirulan {

// A read-only file stream that removes the list files' scrambling:
// plain[i] = (stored[i] - key[i mod L]) mod 256, with i counted from 0 in
// every read call (so only a whole-file read from offset 0 gives the text).
class ListFileStream {
public:
    // Throws AppError: Cannot open file "<path>". <reason>
    explicit ListFileStream(const QString &path);

    void setKey(QByteArray key); // must not be empty
    qint64 read(char *buffer, qint64 count);
    qint64 size() const { return m_file.size(); }
    qint64 pos() const { return m_file.pos(); }
    bool seek(qint64 offset) { return m_file.seek(offset); }

private:
    QFile m_file;
    QByteArray m_key;
};

// Loads a list file into its list text: the plain GBK lines, each followed by
// CR LF; CR, LF and CR LF end a line; a NUL ends the text.
QByteArray loadListFile(const QString &path, const QByteArray &key);

// List file data/dataN.dat of the program directory, loaded with its key and
// checked for its list's form (ListForm.h).  A file that cannot be opened
// raises as loadListFile does; one that is not of its list's form raises
// DamagedDataFile.
QByteArray loadList(int n);

// The writer's side: stored[k] = (plain[k] + key[k mod L]) mod 256.
QByteArray scrambleList(QByteArrayView plain, QByteArrayView key);

// data/dataN.dat in the program directory.
QString listFilePath(int n);
QByteArray listKey(); // data1..6 and data8
QByteArray pinyinTableKey(); // data7

// The program-wide list texts (GBK, except the pinyin index, which the pinyin
// window keeps in UTF-16).  Empty until loaded; loads replace them whole.
namespace lists {
extern QByteArray radical; // data1.dat
extern QByteArray strokeOrder; // data2.dat
extern QByteArray antonyms; // data3.dat
extern QByteArray synonyms; // data4.dat
extern QByteArray wubi; // data5.dat
extern QString pinyinIndex; // data6.dat
extern QByteArray pinyinTable; // data7.dat
extern QByteArray strokeCount; // data8.dat
} // namespace lists

} // namespace mirulan
