#pragma once

// A data.db with a cy table made for the idiom tests, in a temporary program
// directory.

#include "Database.h"
#include "DatabaseWriter.h"
#include "IdiomNameCopy.h"
#include "TestSupport.h"
#include "WritableDatabase.h"

#include <functional>

#include <QList>
#include <QString>

namespace mirulan::test {

struct IdiomRow {
    IdiomRow(QString name, QString py = QStringLiteral("pīn yīn"), QString nr = QStringLiteral("解释"), QString cc = {},
        QString lz = {})
        : name(std::move(name)), py(std::move(py)), nr(std::move(nr)), cc(std::move(cc)), lz(std::move(lz))
    {
    }
    QString name;
    QString py;
    QString nr;
    QString cc;
    QString lz;
};

// The packed copy of the names: as the builder writes it, in blocks of a few
// rows (so that block ends fall among the cases), or none (an older file).
enum class NameCopy { AsBuilt, SmallBlocks, Absent };

class IdiomFixture {
public:
    explicit IdiomFixture(const QList<IdiomRow> &rows, NameCopy copy = NameCopy::AsBuilt) : path(dir.path() + "data.db")
    {
        {
            data::DatabaseWriter writer(path, databasePassword());
            for (const IdiomRow &row : rows)
                writer.addCy(row.name, row.py, row.nr, row.cc, row.lz);
            writer.finish();
        }
        if (copy == NameCopy::SmallBlocks)
            change([](sqlite3 *db) { namecopy::write(db, 3); });
        else if (copy == NameCopy::Absent)
            change([](sqlite3 *db) { sqlite3_exec(db, "DROP TABLE cy_names", nullptr, nullptr, nullptr); });
    }
    // Runs SQL on the written file, as the program never does.
    void change(const std::function<void(sqlite3 *)> &what) const
    {
        sqlite3 *db = openForWriting(path);
        what(db);
        sqlite3_close(db);
    }
    ProgramDirFixture dir;
    QString path;
};

// Idioms of every repetition pattern, in stored order, with a duplicate,
// names with one-byte characters, a short name and wildcard characters.
inline QList<IdiomRow> patternRows()
{
    return {
        {"高高兴兴", "gāo gāo xìng xìng", "很高兴", "《红楼梦》", "他高高兴兴地走了。"},
        {"一心一意", "yī xīn yī yì", "只有一个心眼儿", "", "她一心一意地工作。"},
        {"得过且过", "dé guò qiě guò", "只要能够过得去，就这样过下去", "《五灯会元》", ""},
        {"井井有条", "jǐng jǐng yǒu tiáo", "形容条理分明", "", ""},
        {"忠心耿耿", "zhōng xīn gěng gěng", "形容非常忠诚", "", ""},
        {"一五一十", "yī wǔ yī shí", "比喻叙述从头到尾"},
        {"天天 向上"}, // the space shifts 向 and 上 by one byte
        {"abab"}, // four one-byte characters: two equal slices, then two empty ones
        {"一一"}, // two slices, two empty ones
        {"一心一意", "yī xīn yī yì", "重复的一行"},
        {"一举两得"},
        {"百分之50%"},
        {"一_之见"},
        {"他说\"好\""},
    };
}

} // namespace mirulan::test
