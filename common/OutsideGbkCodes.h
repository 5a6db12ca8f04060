#pragma once

#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace mirulan {

// The character window's four code fields, as the fields show them: 辶部,
// "57 ", "PWGD ", "捺折竖… ".
struct CharacterCodes {
    QString radical;
    QString strokes;
    QString wubi;
    QString strokeOrder;
};

// The codes of the characters that GBK lacks, which the GBK code lists
// (data1, data2, data5, data8) cannot hold: the list file data10.dat
// (scrambled with the list key), UTF-8, one character a line, its fields
// separated by tabs: the character, the radical's line label (辶), the
// stroke count, the Wubi 86 code, the stroke order as digits 1-5.  A field
// may be empty.
class OutsideGbkCodes {
public:
    OutsideGbkCodes() = default;
    explicit OutsideGbkCodes(QByteArrayView utf8ListText);

    // data/data10.dat of the program directory, read again when it changes;
    // empty where it is missing or cannot be read (the fields then stay empty).
    static std::shared_ptr<const OutsideGbkCodes> program();

    std::optional<CharacterCodes> find(const QString &ch) const;
    qsizetype size() const { return m_codes.size(); }

private:
    QHash<QString, CharacterCodes> m_codes;
};

} // namespace mirulan
