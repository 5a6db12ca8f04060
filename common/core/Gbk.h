#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The program's text form is GBK (code page 936): byte limits are counted in
// GBK bytes, where a Chinese character takes two.  Characters that GBK cannot
// represent become "?".
namespace mirulan::gbk {

QByteArray encode(QStringView text);
QString decode(QByteArrayView bytes);

// A lead byte starts a two-byte character.
inline bool isLeadByte(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

// Length in bytes of the character that starts at pos (1 or 2; 1 at the end).
inline qsizetype charLength(QByteArrayView text, qsizetype pos)
{
    return (isLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) ? 2 : 1;
}

// First occurrence of needle in haystack at or after from that starts on a
// character boundary, or -1.  A plain byte search could match a trail byte
// followed by the next lead byte, which reads as a different character.
// `from` must itself be a character boundary.
qsizetype find(QByteArrayView haystack, QByteArrayView needle, qsizetype from = 0);

// Number of characters (one- or two-byte) in text.
qsizetype charCount(QByteArrayView text);

} // namespace mirulan::gbk
