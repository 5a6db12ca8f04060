// Handwriting recognition on the 3,500 commonest characters of the 2013
// standard list (its first level, Unihan kTGH): each written from the
// dictionary's own stroke data (the medians the animation draws), shaken a
// little as a hand would, then recognised stroke by stroke as the pad does.
// Prints top-1 and top-10 accuracy, and the time of each recognition (the
// pad asks after every stroke) against the target of 50 ms per stroke.
#include "Database.h"
#include "HandwritingInput.h"
#include "HandwritingRecognizer.h"
#include "Sources.h"
#include "StrokeGraphicsLookup.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace mirulan;

namespace {

// The character's medians, in the pad's units, shaken: the whole moved and
// scaled a little, and every point moved by up to jitter units.
QList<QPolygonF> written(const StrokeGraphic &graphic, double padUnits, double jitter, std::mt19937 &random)
{
    std::uniform_real_distribution<double> shift(-0.04, 0.04), scale(0.9, 1.05), wobble(-jitter, jitter);
    const double s = padUnits / kStrokeBoxSize * scale(random);
    const QPointF offset(shift(random) * padUnits, shift(random) * padUnits);
    QList<QPolygonF> strokes;
    for (const QPolygonF &median : graphic.medians) {
        QPolygonF stroke;
        // The medians hold few points; a pen gives many along the way.
        for (qsizetype i = 0; i + 1 < median.size(); ++i)
            for (int t = 0; t < 6; ++t)
                stroke.append(median[i] + (median[i + 1] - median[i]) * (t / 6.0));
        stroke.append(median.last());
        for (QPointF &p : stroke)
            p = p * s + offset + QPointF(wobble(random), wobble(random));
        strokes.append(stroke);
    }
    return strokes;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(std::lround(p * double(values.size() - 1))))];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString databasePath = QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db");
    if (!QFile::exists(databasePath)) {
        std::fprintf(stderr, "bench_handwriting: no built data.db in %s\n", MIRULAN_PROGRAM_DIR);
        return 1;
    }
    const auto unihan = data::readUnihan(QStringLiteral("/usr/share/unicode"));
    std::vector<std::pair<int, char32_t>> firstLevel;
    for (const auto &[cp, c] : unihan)
        if (c.standardNumber >= 1 && c.standardNumber <= 3500)
            firstLevel.emplace_back(c.standardNumber, cp);
    std::sort(firstLevel.begin(), firstLevel.end());

    std::unique_ptr<HandwritingRecognizer> recognizer = createZinniaRecognizer();
    StrokeGraphicsLookup graphics(databasePath);
    constexpr double kPadUnits = 1000;
    std::mt19937 random(20270102); // the same strokes every run
    int tested = 0, noStrokes = 0, top1 = 0, top10 = 0;
    std::vector<double> perStrokeMs, lastStrokeMs;
    QStringList misses;
    for (const auto &[number, cp] : firstLevel) {
        const QString ch = QString::fromUcs4(&cp, 1);
        const std::optional<StrokeGraphic> graphic = graphics.find(ch);
        if (!graphic) {
            ++noStrokes;
            continue;
        }
        ++tested;
        const QList<QPolygonF> strokes = written(*graphic, kPadUnits, 12, random);
        QStringList found;
        // As on the pad: candidates after every stroke.
        for (qsizetype n = 1; n <= strokes.size(); ++n) {
            QElapsedTimer clock;
            clock.start();
            found = recognizer->candidates(strokes.mid(0, n), kPadUnits, HandwritingInput::kCandidates);
            const double ms = clock.nsecsElapsed() / 1e6;
            perStrokeMs.push_back(ms);
            if (n == strokes.size())
                lastStrokeMs.push_back(ms);
        }
        top1 += !found.isEmpty() && found.first() == ch;
        if (found.contains(ch))
            ++top10;
        else if (misses.size() < 40)
            misses.append(ch + QLatin1Char('>') + found.value(0));
    }
    QTextStream out(stdout);
    out << "bench_handwriting: " << tested << " of the 3,500 first-level characters written from their stroke data ("
        << noStrokes << " without), jitter ±12 of 1000 units, shifted ±4 %, scaled 0.90-1.05\n";
    out << "  top-1 accuracy: " << top1 << "/" << tested << " (" << QString::number(100.0 * top1 / tested, 'f', 2)
        << " %)\n";
    out << "  top-10 accuracy: " << top10 << "/" << tested << " (" << QString::number(100.0 * top10 / tested, 'f', 2)
        << " %)\n";
    out << "  recognition per stroke: median " << QString::number(percentile(perStrokeMs, 0.5), 'f', 2) << " ms, 95th "
        << QString::number(percentile(perStrokeMs, 0.95), 'f', 2) << " ms, max "
        << QString::number(percentile(perStrokeMs, 1.0), 'f', 2) << " ms over " << perStrokeMs.size()
        << " strokes (target: under 50 ms per stroke)\n";
    out << "  first misses (written>first candidate): " << misses.join(QLatin1Char(' ')) << "\n";
    const bool met = percentile(perStrokeMs, 1.0) < 50;
    out << "  target " << (met ? "met" : "NOT met") << "\n";
    return met ? 0 : 1;
}
