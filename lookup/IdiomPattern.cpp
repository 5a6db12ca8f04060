#include "IdiomPattern.h"

#include "Gbk.h"

#include <algorithm>
#include <array>

namespace mirulan {

namespace {

template <class Slice>
bool holds(IdiomPattern pattern, const std::array<Slice, 4> &c)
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

// Every character of the basic CJK block is two bytes in GBK, so for a name
// that begins with such characters the slices are its first four characters
// and no conversion is needed.  0 stands for an empty slice.
bool basicCjkSlices(QStringView name, std::array<char16_t, 4> &slices)
{
    for (qsizetype i = 0; i < 4; ++i) {
        if (i >= name.size()) {
            slices[i] = 0;
            continue;
        }
        const char16_t u = name[i].unicode();
        if (u < 0x4E00 || u > 0x9FA5)
            return false;
        slices[i] = u;
    }
    return true;
}

// The same from UTF-8, where each of those characters is three bytes.
bool basicCjkSlices(QByteArrayView utf8, std::array<char16_t, 4> &slices)
{
    const auto *b = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype n = utf8.size();
    qsizetype at = 0;
    for (qsizetype i = 0; i < 4; ++i) {
        if (at >= n) {
            slices[i] = 0;
            continue;
        }
        if (at + 3 > n || (b[at] & 0xF0) != 0xE0 || (b[at + 1] & 0xC0) != 0x80 || (b[at + 2] & 0xC0) != 0x80)
            return false;
        const char16_t u = char16_t(((b[at] & 0x0F) << 12) | ((b[at + 1] & 0x3F) << 6) | (b[at + 2] & 0x3F));
        if (u < 0x4E00 || u > 0x9FA5)
            return false;
        slices[i] = u;
        at += 3;
    }
    return true;
}

// The general case, through the GBK form.  The four slices lie within the
// first eight characters, however long each is, so only those are encoded.
bool gbkSlicesHold(IdiomPattern pattern, QStringView name)
{
    qsizetype end = 0;
    for (int characters = 0; characters < 8 && end < name.size(); ++characters)
        end += name[end].isHighSurrogate() && end + 1 < name.size() && name[end + 1].isLowSurrogate() ? 2 : 1;
    return matchesGbkPattern(pattern, gbk::encode(name.first(end)));
}

// The UTF-8 bytes of the first eight characters (a character starts at every
// byte that does not continue one), which decode as the whole name's first
// eight do.
QByteArrayView firstEightCharacters(QByteArrayView utf8)
{
    int starts = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && ++starts > 8)
            return utf8.first(i);
    }
    return utf8;
}

} // namespace

bool matchesGbkPattern(IdiomPattern pattern, QByteArrayView gbkName)
{
    // Each slice as one number: its length (a slice past the end is short or
    // empty) above its bytes, so that slices are equal exactly when these are.
    const auto *b = reinterpret_cast<const unsigned char *>(gbkName.data());
    const qsizetype n = gbkName.size();
    std::array<quint32, 4> slices;
    for (qsizetype i = 0; i < 4; ++i) {
        const qsizetype at = 2 * i;
        const quint32 length = quint32(std::clamp<qsizetype>(n - at, 0, 2));
        slices[i] = length << 16 | (length > 0 ? quint32(b[at]) << 8 : 0) | (length > 1 ? b[at + 1] : 0);
    }
    return holds(pattern, slices);
}

bool matchesPattern(IdiomPattern pattern, QByteArrayView utf8Name)
{
    std::array<char16_t, 4> characters;
    if (basicCjkSlices(utf8Name, characters))
        return holds(pattern, characters);
    return gbkSlicesHold(pattern, QString::fromUtf8(firstEightCharacters(utf8Name)));
}

bool matchesPattern(IdiomPattern pattern, QStringView name)
{
    std::array<char16_t, 4> characters;
    if (basicCjkSlices(name, characters))
        return holds(pattern, characters);
    return gbkSlicesHold(pattern, name);
}

} // namespace mirulan
