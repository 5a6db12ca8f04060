/*
 * Turns the read-me's tagged text into lines with a font and an alignment. parseReadme splits the
 * text and gives each piece to parseReadmeLine, which consumes leading tags through fontTag and
 * alignTag; no style carries over from one line to the next.
 */
#include "ReadmeText.h"

#include <QRegularExpression>
#include <array>
#include <optional>

namespace mirulan::launcher {

namespace {

// fontTag knows only the fonts listed here, so a new ReadmeFont needs an entry here and a name in
// readmeFontName.
constexpr std::array kFonts{ReadmeFont::Title1, ReadmeFont::Title2, ReadmeFont::Title3, ReadmeFont::Title4,
    ReadmeFont::Text1, ReadmeFont::Text2, ReadmeFont::Text3};

std::optional<ReadmeFont> fontTag(QStringView name)
{
    for (ReadmeFont f : kFonts)
        if (name.compare(readmeFontName(f), Qt::CaseInsensitive) == 0)
            return f;
    return std::nullopt;
}

std::optional<ReadmeAlign> alignTag(QStringView name)
{
    if (name.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0)
        return ReadmeAlign::Left;
    if (name.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0)
        return ReadmeAlign::Center;
    if (name.compare(QLatin1String("Right"), Qt::CaseInsensitive) == 0)
        return ReadmeAlign::Right;
    return std::nullopt;
}

} // namespace

QString readmeFontName(ReadmeFont font)
{
    switch (font) {
    case ReadmeFont::Title1: return QStringLiteral("Title1");
    case ReadmeFont::Title2: return QStringLiteral("Title2");
    case ReadmeFont::Title3: return QStringLiteral("Title3");
    case ReadmeFont::Title4: return QStringLiteral("Title4");
    case ReadmeFont::Text1: return QStringLiteral("Text1");
    case ReadmeFont::Text2: return QStringLiteral("Text2");
    case ReadmeFont::Text3: return QStringLiteral("Text3");
    }
    return {};
}

ReadmeLine parseReadmeLine(const QString &line)
{
    ReadmeLine result;
    qsizetype pos = 0;
    // "<Text3><Left>V4" moves pos to 7, then to 13, and leaves "V4" as the text. An unclosed or
    // unknown tag ends the loop with pos still on its "<", so "<Left><b>x" is left-aligned and
    // shows "<b>x".
    while (pos < line.size() && line[pos] == QLatin1Char('<')) {
        const qsizetype close = line.indexOf(QLatin1Char('>'), pos + 1);
        if (close < 0)
            break;
        const QStringView name = QStringView(line).mid(pos + 1, close - pos - 1);
        if (const auto f = fontTag(name))
            result.font = *f;
        else if (const auto a = alignTag(name))
            result.align = *a;
        else
            break;
        pos = close + 1;
    }
    result.text = line.mid(pos);
    return result;
}

QList<ReadmeLine> parseReadme(const QString &text)
{
    // CR LF must be tried first; otherwise each such pair would count as two breaks and add an
    // empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineEnd);
    // A final line break leaves one empty piece, which is no line. Only one is dropped: "a\n\n"
    // gives "a" and an empty line, and an empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<ReadmeLine> result;
    result.reserve(lines.size());
    for (const QString &line : lines)
        result.append(parseReadmeLine(line));
    return result;
}

} // namespace mirulan::launcher
