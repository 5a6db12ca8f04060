#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace mirulan {

// The repetition patterns of the advanced search.  Each tests equalities
// only, so an AABB idiom is also AABC and ABCC.
enum class IdiomPattern {
    Aabb, // c1 = c2 and c3 = c4
    Abcb, // c2 = c4
    Abac, // c1 = c3
    Aabc, // c1 = c2
    Abcc, // c3 = c4
};

// Tests the pattern on the four two-byte slices of the name's GBK form
// (bytes 1–2, 3–4, 5–6, 7–8).  A slice beyond the end of a shorter name is
// empty, two empty slices are equal, and a one-byte character shifts the
// slices after it by one byte.
bool matchesPattern(IdiomPattern pattern, QStringView name);
// The same on the name as the database holds it, UTF-8.
bool matchesPattern(IdiomPattern pattern, QByteArrayView utf8Name);
// The same on the name's GBK form (only its first eight bytes are read).
bool matchesGbkPattern(IdiomPattern pattern, QByteArrayView gbkName);

} // namespace mirulan
