#pragma once

#include "StrokeGraphic.h"

#include <QString>
#include <memory>
#include <optional>

namespace mirulan {

class DictQuery;

// The drawn strokes of one character from data.db (table zi_strokes, keyed
// by code point).  Nothing for a character without them, for a file built
// without them, and for a blob that does not unpack (logged): the window
// then shows the stroke-order digits alone.
class StrokeGraphicsLookup {
public:
    explicit StrokeGraphicsLookup(QString databasePath = {});
    ~StrokeGraphicsLookup();
    StrokeGraphicsLookup(const StrokeGraphicsLookup &) = delete;
    StrokeGraphicsLookup &operator=(const StrokeGraphicsLookup &) = delete;

    std::optional<StrokeGraphic> find(const QString &character);

private:
    std::unique_ptr<DictQuery> m_query;
    std::optional<bool> m_hasTable;
};

} // namespace mirulan
