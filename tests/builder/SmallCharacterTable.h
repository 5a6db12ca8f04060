#pragma once

// A character table made from a few characters of the first source and of
// Unihan alone (no radical lines, rime or npm packages): enough for the tests
// of what an entry shows.
#include "CharacterTable.h"

namespace mirulan::data::testing {

inline CharacterTable smallCharacterTable(const XinhuaSource &x, const std::map<char32_t, UnihanCharacter> &unihan)
{
    static const RadicalFiling filing({}, {});
    static const RimeSource rime;
    SourceSet src;
    src.xinhua = &x;
    src.unihan = &unihan;
    src.rime = &rime;
    src.radicals = &filing;
    return CharacterTable(src);
}

} // namespace mirulan::data::testing
