/*
 * Converts strokes to a compressed text and builds drawable shapes from that text. packStrokes
 * writes one line per stroke, with the outline's path, a tab and the median's points, and
 * compresses the whole. unpackStrokes reverses this, handing the two halves of each line to
 * parseSvgPath and parseMedian and mapping both results into the box. One malformed stroke makes
 * the whole result empty.
 */
#include "StrokeGraphic.h"

#include <QTransform>

namespace mirulan {

namespace {

// The font's units to the box's: y flipped about the line 900 units up.
QTransform sourceToBox()
{
    // A point (x, y) becomes (x, 900 - y), so (100, 700) lands at (100, 200).
    return QTransform(1, 0, 0, -1, 0, 900);
}

// A cursor over path text that it does not own, so the text must outlive it. Commas and whitespace
// count alike as separators, and queries skip them first, so even atEnd() and numberFollows() can
// move the cursor.
class PathReader {
public:
    explicit PathReader(QStringView data) : m_data(data) { }

    void skipSpace()
    {
        while (m_at < m_data.size() && (m_data[m_at].isSpace() || m_data[m_at] == QLatin1Char(',')))
            ++m_at;
    }
    bool atEnd()
    {
        skipSpace();
        return m_at >= m_data.size();
    }
    std::optional<QChar> command()
    {
        skipSpace();
        if (m_at < m_data.size() && m_data[m_at].isLetter())
            return m_data[m_at++];
        return std::nullopt;
    }
    bool numberFollows()
    {
        skipSpace();
        if (m_at >= m_data.size())
            return false;
        const QChar c = m_data[m_at];
        return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('.');
    }
    std::optional<QPointF> point()
    {
        const auto x = number();
        const auto y = x ? number() : std::nullopt;
        if (!y)
            return std::nullopt;
        return QPointF(*x, *y);
    }

private:
    std::optional<double> number()
    {
        if (!numberFollows())
            return std::nullopt;
        // The first character may be a sign, already accepted by numberFollows(). A later sign
        // ends the number, so "10-5" reads as 10 and then -5. An exponent is not taken in: "1e5"
        // gives 1 and leaves the e to be read as a command.
        qsizetype end = m_at + 1;
        while (end < m_data.size() && (m_data[end].isDigit() || m_data[end] == QLatin1Char('.')))
            ++end;
        bool ok = false;
        const double value = m_data.mid(m_at, end - m_at).toDouble(&ok);
        if (!ok)
            return std::nullopt;
        m_at = end;
        return value;
    }

    QStringView m_data;
    qsizetype m_at = 0;
};

// Reads "x,y;x,y" with whole-number coordinates. Empty pieces between semicolons are passed over,
// but a pair with no comma, or with nothing before it, fails the whole median, as do fewer than
// two points.
std::optional<QList<QPoint>> parseMedian(QStringView text)
{
    QList<QPoint> points;
    for (QStringView pair : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype comma = pair.indexOf(QLatin1Char(','));
        bool okX = false, okY = false;
        const int x = comma > 0 ? pair.left(comma).toInt(&okX) : 0;
        const int y = comma > 0 ? pair.mid(comma + 1).toInt(&okY) : 0;
        if (!okX || !okY)
            return std::nullopt;
        points.append(QPoint(x, y));
    }
    if (points.size() < 2)
        return std::nullopt;
    return points;
}

} // namespace

std::optional<QPainterPath> parseSvgPath(QStringView data)
{
    PathReader reader(data);
    QPainterPath path;
    bool started = false;
    while (!reader.atEnd()) {
        const auto command = reader.command();
        if (!command)
            return std::nullopt;
        switch (command->unicode()) {
        case 'M': {
            const auto p = reader.point();
            if (!p)
                return std::nullopt;
            path.moveTo(*p);
            started = true;
            // Further pairs after a move are lines, as SVG reads them.
            while (reader.numberFollows()) {
                const auto q = reader.point();
                if (!q)
                    return std::nullopt;
                path.lineTo(*q);
            }
            break;
        }
        case 'L':
        case 'Q':
        case 'C': {
            if (!started)
                return std::nullopt;
            // Points are read in groups of this size, and further numbers repeat the command: "L 1
            // 2 3 4" draws two lines, while "Q 1 2" fails because its second point is missing.
            const int points = command->unicode() == 'L' ? 1 : command->unicode() == 'Q' ? 2 : 3;
            do {
                QPointF p[3];
                for (int i = 0; i < points; ++i) {
                    const auto q = reader.point();
                    if (!q)
                        return std::nullopt;
                    p[i] = *q;
                }
                if (points == 1)
                    path.lineTo(p[0]);
                else if (points == 2)
                    path.quadTo(p[0], p[1]);
                else
                    path.cubicTo(p[0], p[1], p[2]);
            } while (reader.numberFollows());
            break;
        }
        case 'Z':
        case 'z':
            if (!started)
                return std::nullopt;
            path.closeSubpath();
            break;
        default: return std::nullopt;
        }
    }
    if (!started)
        return std::nullopt;
    return path;
}

// Medians are matched to outlines by index. unpackStrokes accepts the result only if each outline
// has a median of at least two points.
QByteArray packStrokes(const StrokeSource &source)
{
    QByteArray text;
    for (qsizetype i = 0; i < source.outlines.size(); ++i) {
        text += source.outlines[i].toLatin1();
        text += '\t';
        const QList<QPoint> median = i < source.medians.size() ? source.medians[i] : QList<QPoint>();
        for (qsizetype j = 0; j < median.size(); ++j) {
            if (j)
                text += ';';
            text += QByteArray::number(median[j].x()) + ',' + QByteArray::number(median[j].y());
        }
        text += '\n';
    }
    return qCompress(text, 9);
}

std::optional<StrokeGraphic> unpackStrokes(QByteArrayView packed)
{
    // qUncompress needs the length header that qCompress puts in front, and returns an empty array
    // for corrupt data, which ends here as no graphic.
    const QByteArray text = qUncompress(reinterpret_cast<const uchar *>(packed.data()), packed.size());
    if (text.isEmpty())
        return std::nullopt;
    const QTransform toBox = sourceToBox();
    StrokeGraphic graphic;
    for (const QByteArray &line : text.split('\n')) {
        // The newline after the last stroke leaves an empty piece at the end of the split.
        if (line.isEmpty())
            continue;
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            return std::nullopt;
        const auto outline = parseSvgPath(QString::fromLatin1(line.left(tab)));
        const auto median = parseMedian(QString::fromLatin1(line.mid(tab + 1)));
        if (!outline || !median)
            return std::nullopt;
        graphic.outlines.append(toBox.map(*outline));
        QPolygonF points;
        for (const QPoint &p : *median)
            points.append(toBox.map(QPointF(p)));
        graphic.medians.append(points);
    }
    if (graphic.outlines.isEmpty())
        return std::nullopt;
    return graphic;
}

} // namespace mirulan
