#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace mirulan {

// The repetition patterns of the advanced search, each on the four characters
// of a four-character name: a name of any other length never matches.  Each
// tests equalities only, so an AABB idiom is also AABC and ABCC.
enum class IdiomPattern {
    Aabb, // c1 = c2 and c3 = c4
    Abcb, // c2 = c4
    Abac, // c1 = c3
    Aabc, // c1 = c2
    Abcc, // c3 = c4
};

// A character is a code point (a surrogate pair counts as one).
bool matchesPattern(IdiomPattern pattern, QStringView name);
// The same on the name as the database holds it, UTF-8.
bool matchesPattern(IdiomPattern pattern, QByteArrayView utf8Name);
// The same on the name's GBK form, where a byte from 0x81 on begins a
// two-byte character.  Every character GBK lacks is there one "?", equal to
// any other: a name whose form holds one and that matches here may still not
// match on its stored text.
bool matchesGbkPattern(IdiomPattern pattern, QByteArrayView gbkName);

} // namespace mirulan
