/*
 * Fetches the packed strokes of one character from zi_strokes and unpacks them. A file without the
 * table, a missing row and a caught AppError all end in an empty optional, so a caller handles one
 * case only.
 */
#include "StrokeGraphicsLookup.h"

#include "AppError.h"
#include "Database.h"
#include "LookupLog.h"

namespace mirulan {

StrokeGraphicsLookup::StrokeGraphicsLookup(QString databasePath)
    : m_query(std::make_unique<DictQuery>(Table::Zi, std::move(databasePath)))
{
}

StrokeGraphicsLookup::~StrokeGraphicsLookup() = default;

std::optional<StrokeGraphic> StrokeGraphicsLookup::find(const QString &character)
{
    // Counted in code points, not QChars: a character outside the basic plane takes two QChars and
    // still passes as one.
    const QList<uint> codePoints = character.toUcs4();
    if (codePoints.size() != 1)
        return std::nullopt;
    try {
        // Asked once per object; if hasTable() throws, the optional stays empty and the next call
        // asks again.
        if (!m_hasTable)
            m_hasTable = m_query->hasTable("zi_strokes");
        if (!*m_hasTable)
            return std::nullopt;
        m_query->openRowRangeOf("zi_strokes", "graphics", codePoints.first(), codePoints.first());
        if (m_query->eof())
            return std::nullopt;
        std::optional<StrokeGraphic> graphic = unpackStrokes(m_query->view(QStringLiteral("graphics")));
        m_query->close();
        if (!graphic)
            qCWarning(lcLookup) << "stroke graphics of" << character << "do not unpack; showing the digits only";
        return graphic;
    } catch (const AppError &e) {
        qCWarning(lcLookup) << "stroke graphics of" << character << "cannot be read:" << e.message();
        return std::nullopt;
    }
}

} // namespace mirulan
