/*
 * Loads stroke outlines and medians from JSON files and packs those that do not contradict a known
 * stroke order. readStrokeDataFiles admits complete characters, and checkedStrokeAnimations takes
 * its result, turns each median into a digit with strokeKind and compares the digits with the
 * order the caller's function returns. What is dropped or found to differ is tallied along the
 * way.
 */
#include "StrokeAnimationData.h"

#include "Sources.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <algorithm>
#include <cmath>

namespace mirulan::data {

QString strokeDataDirectory(const QString &npmDir)
{
    return npmDir + QStringLiteral("/hanzi-writer-data");
}

StrokeDataFiles readStrokeDataFiles(const QString &directory)
{
    StrokeDataFiles files;
    const QDir dir(directory);
    // Sorted by name, so that the same package always gives the same result.
    const QStringList names = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // Takes off the five characters of ".json"; what remains must be a single code point.
        const QString ch = name.chopped(5);
        const char32_t cp = singleCodePoint(ch);
        if (!cp)
            continue; // package.json and the like
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            ++files.malformed;
            continue;
        }
        // Unparsable JSON yields an empty object, hence no strokes, and so ends up counted as
        // malformed below.
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        const QJsonArray strokes = object.value(QLatin1String("strokes")).toArray();
        const QJsonArray medians = object.value(QLatin1String("medians")).toArray();
        StrokeSource source;
        bool good = !strokes.isEmpty() && strokes.size() == medians.size();
        for (qsizetype i = 0; good && i < strokes.size(); ++i) {
            const QString outline = strokes[i].toString();
            good = parseSvgPath(outline).has_value();
            QList<QPoint> points;
            for (const QJsonValue p : medians[i].toArray()) {
                const QJsonArray xy = p.toArray();
                if (xy.size() != 2)
                    good = false;
                points.append(QPoint(xy[0].toInt(), xy[1].toInt()));
            }
            good = good && points.size() >= 2;
            source.outlines.append(outline);
            source.medians.append(points);
        }
        if (good)
            files.characters.emplace(cp, std::move(source));
        else
            ++files.malformed;
    }
    return files;
}

// Reduces the median to its larger moves, looks for a sharp turn between neighbouring moves, and
// failing that classes the straight line from first to last kept point. The median must not be
// empty; readStrokeDataFiles lets through none with fewer than two points.
int strokeKind(const QList<QPoint> &median)
{
    // Directions in screen terms (y down), degrees: 0 right, 90 down.
    auto angleOf
        = [](QPointF from, QPointF to) { return std::atan2(-(to.y() - from.y()), to.x() - from.x()) * 180.0 / M_PI; };
    // Leave out the points that move less than a tenth of a typical stroke,
    // so that a pen's wobble at either end is no turn.
    QList<QPointF> points;
    // Distance is measured from the last kept point, not the previous one, so a slow drift in
    // small steps still adds up to a move.
    for (const QPoint &p : median)
        if (points.isEmpty() || QLineF(points.last(), p).length() >= 40)
            points.append(p);
    if (points.size() < 2)
        points = {QPointF(median.first()), QPointF(median.last())};
    for (qsizetype i = 2; i < points.size(); ++i) {
        double turn = std::abs(angleOf(points[i - 1], points[i]) - angleOf(points[i - 2], points[i - 1]));
        // Angles wrap at 180: directions of 170 and -170 differ by 340 on paper but by 20 in fact.
        if (turn > 180)
            turn = 360 - turn;
        if (turn > 65)
            return 5;
    }
    // The source's y points up and angleOf flips it: (0,100) to (0,0) gives 90 and so 2, while a
    // rise from (0,0) to (100,50) gives about -27 and so 1.
    const double angle = angleOf(points.first(), points.last());
    if (angle >= -80 && angle < 22)
        return 1;
    if (angle >= 22 && angle < 68)
        return 4;
    if (angle >= 68 && angle <= 112)
        return 2;
    if (angle > 112 && angle <= 200)
        return 3;
    return 0;
}

std::map<char32_t, QByteArray> checkedStrokeAnimations(
    const StrokeDataFiles &files, const StrokeOrderOf &orderOf, StrokeAnimationChecks *checks)
{
    StrokeAnimationChecks c;
    c.malformed = files.malformed;
    std::map<char32_t, QByteArray> kept;
    for (const auto &[cp, source] : files.characters) {
        // No value means the character is unknown and is skipped uncounted; an empty string means
        // it is known but has no order, and its strokes are kept unchecked.
        const std::optional<QString> known = orderOf(cp);
        if (!known)
            continue;
        ++c.characters;
        const QString &order = *known;
        QString kinds;
        for (const QList<QPoint> &m : source.medians)
            kinds += QChar(u'0' + strokeKind(m));
        if (order.isEmpty()) {
            ++c.withoutOrder;
            kept.emplace(cp, packStrokes(source));
            continue;
        }
        ++c.compared;
        const QString ch = fromCodePoint(cp);
        if (order.size() != source.outlines.size()) {
            c.disagreements.append(QStringLiteral("stroke animation\t%1\torder: %2\tanimation: %3 strokes")
                                       .arg(ch, order)
                                       .arg(source.outlines.size()));
            continue;
        }
        ++c.countAgreeing;
        // The same kinds in another sequence: the animation writes the
        // strokes in another order than the dictionary teaches.
        QString sortedOrder = order, sortedKinds = kinds;
        std::sort(sortedOrder.begin(), sortedOrder.end());
        std::sort(sortedKinds.begin(), sortedKinds.end());
        // Only a pure rearrangement is rejected: against order 1234, kinds 1243 are dropped, but
        // 1235 are kept, because there the digits themselves differ and say nothing sure about the
        // sequence.
        if (kinds != order && sortedKinds == sortedOrder) {
            ++c.otherOrder;
            c.disagreements.append(
                QStringLiteral("stroke animation\t%1\torder: %2\tanimation: %3 (another order)").arg(ch, order, kinds));
            continue;
        }
        ++c.kept;
        kept.emplace(cp, packStrokes(source));
    }
    if (checks)
        *checks = c;
    return kept;
}

} // namespace mirulan::data
