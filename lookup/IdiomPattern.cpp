#include "IdiomPattern.h"

#include <array>

namespace mirulan {

namespace {

// Each character as one number, so that two are equal exactly when these are.
using Characters = std::array<quint32, 4>;

bool holds(IdiomPattern pattern, const Characters &c)
{
    switch (pattern) {
    case IdiomPattern::Aabb: return c[0] == c[1] && c[2] == c[3];
    case IdiomPattern::Abcb: return c[1] == c[3];
    case IdiomPattern::Abac: return c[0] == c[2];
    case IdiomPattern::Aabc: return c[0] == c[1];
    case IdiomPattern::Abcc: return c[2] == c[3];
    }
    return false;
}

// The four characters of text, each taken by next(at) as a number that moves
// at past it; false when text does not hold exactly four.
template <class Next> bool fourCharacters(qsizetype size, Characters &c, Next next)
{
    qsizetype at = 0;
    for (quint32 &character : c) {
        if (at >= size)
            return false;
        character = next(at);
    }
    return at == size;
}

} // namespace

bool matchesGbkPattern(IdiomPattern pattern, QByteArrayView gbkName)
{
    // Four characters are four to eight bytes: every other name is out
    // without a look at its bytes.
    const qsizetype n = gbkName.size();
    if (n < 4 || n > 8)
        return false;
    const auto *b = reinterpret_cast<const unsigned char *>(gbkName.data());
    Characters c;
    // Nearly every idiom: four two-byte characters.
    if (n == 8 && b[0] >= 0x81 && b[2] >= 0x81 && b[4] >= 0x81 && b[6] >= 0x81) {
        for (size_t i = 0; i < 4; ++i)
            c[i] = quint32(b[2 * i]) << 8 | b[2 * i + 1];
        return holds(pattern, c);
    }
    const bool four = fourCharacters(n, c, [b, n](qsizetype &at) {
        if (b[at] >= 0x81 && at + 1 < n) {
            at += 2;
            return quint32(b[at - 2]) << 8 | b[at - 1];
        }
        return quint32(b[at++]);
    });
    return four && holds(pattern, c);
}

bool matchesPattern(IdiomPattern pattern, QByteArrayView utf8Name)
{
    // Four characters are four to sixteen bytes.
    const qsizetype n = utf8Name.size();
    if (n < 4 || n > 16)
        return false;
    const auto *b = reinterpret_cast<const unsigned char *>(utf8Name.data());
    Characters c;
    // Nearly every idiom: four three-byte characters (the engine's text is
    // well-formed, so a leading byte says how long its character is).
    if (n == 12 && (b[0] & 0xF0) == 0xE0 && (b[3] & 0xF0) == 0xE0 && (b[6] & 0xF0) == 0xE0 && (b[9] & 0xF0) == 0xE0) {
        for (size_t i = 0; i < 4; ++i)
            c[i] = quint32(b[3 * i]) << 16 | quint32(b[3 * i + 1]) << 8 | b[3 * i + 2];
        return holds(pattern, c);
    }
    const bool four = fourCharacters(n, c, [b, n](qsizetype &at) {
        // A character runs from its first byte to the next byte that does
        // not continue one; its bytes side by side make its number.
        quint32 character = b[at++];
        while (at < n && (b[at] & 0xC0) == 0x80)
            character = character << 8 | b[at++];
        return character;
    });
    return four && holds(pattern, c);
}

bool matchesPattern(IdiomPattern pattern, QStringView name)
{
    const qsizetype n = name.size();
    if (n < 4 || n > 8)
        return false;
    Characters c;
    const bool four = fourCharacters(n, c, [name, n](qsizetype &at) {
        const QChar first = name[at++];
        if (first.isHighSurrogate() && at < n && name[at].isLowSurrogate())
            return quint32(QChar::surrogateToUcs4(first, name[at++]));
        return quint32(first.unicode());
    });
    return four && holds(pattern, c);
}

} // namespace mirulan
