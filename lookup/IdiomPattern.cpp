#include "IdiomPattern.h"

#include "Gbk.h"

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

} // namespace

bool matchesPattern(IdiomPattern pattern, QByteArrayView utf8Name)
{
    std::array<char16_t, 4> characters;
    if (basicCjkSlices(utf8Name, characters))
        return holds(pattern, characters);
    return matchesPattern(pattern, QString::fromUtf8(utf8Name));
}

bool matchesPattern(IdiomPattern pattern, QStringView name)
{
    std::array<char16_t, 4> characters;
    if (basicCjkSlices(name, characters))
        return holds(pattern, characters);
    const QByteArray bytes = gbk::encode(name);
    std::array<QByteArray, 4> slices;
    for (qsizetype i = 0; i < 4; ++i)
        slices[i] = bytes.mid(2 * i, 2); // short or empty past the end
    return holds(pattern, slices);
}

} // namespace mirulan
