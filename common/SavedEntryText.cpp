/*
 * Keeps the texts in one function-local static array, indexed by the enum's value; each is empty
 * until first set.
 */
#include "SavedEntryText.h"

#include <array>

namespace mirulan {

namespace {
std::array<QString, 3> &texts()
{
    static std::array<QString, 3> saved;
    return saved;
}
} // namespace

QString savedEntryText(PaneKind kind)
{
    return texts()[static_cast<size_t>(kind)];
}

void setSavedEntryText(PaneKind kind, const QString &text)
{
    texts()[static_cast<size_t>(kind)] = text;
}

} // namespace mirulan
