#pragma once

// The data.db the benchmarks run on: the program directory's real one when it
// has been built, else a generated one of the real size (264,434 words).

#include "Database.h"
#include "DatabaseWriter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace mirulan::bench {

class LargeDictionary {
public:
    LargeDictionary()
    {
        const QString real = QStringLiteral(MIRULAN_PROGRAM_DIR "/data.db");
        if (QFileInfo::exists(real)) {
            m_path = real;
            std::printf("database: %s (built data)\n", qPrintable(real));
            return;
        }
        m_path = m_dir.filePath(QStringLiteral("data.db"));
        QElapsedTimer timer;
        timer.start();
        generate(m_path);
        std::printf(
            "database: generated fixture with %d words (%lld ms); build the program directory for the real data\n",
            kWords, qlonglong(timer.elapsed()));
    }

    const QString &path() const { return m_path; }

    static constexpr int kWords = 264434;

    // Deterministic: the same file on every run.
    static void generate(const QString &path)
    {
        // Deterministic text made of common pieces, so that searches find something.
        QRandomGenerator random(20261220);
        const QStringList pieces{"比喻", "形容", "指", "的", "人", "事物", "中", "国", "用来", "表示", "一种", "不",
            "能", "好", "大", "说", "时候", "地方", "【", "】", "。", "，", "；", "也作"};
        auto hanzi = [&random] { return QChar(char16_t(0x4E00 + random.bounded(3000))); };
        data::DatabaseWriter writer(path, databasePassword());
        for (int i = 0; i < kWords; ++i) {
            QString word;
            if (random.bounded(100) < 2)
                word += QChar(u'中');
            const int length = 2 + random.bounded(3);
            while (word.size() < length)
                word += hanzi();
            QString explanation;
            const int target = 10 + random.bounded(70);
            while (explanation.size() < target)
                explanation += random.bounded(3) == 0 ? QString(hanzi()) : pieces[random.bounded(pieces.size())];
            writer.addCi(word, explanation);
        }
        writer.finish();
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The median of runs timings in milliseconds.
template <typename F> double medianMs(int runs, F &&run)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace mirulan::bench
