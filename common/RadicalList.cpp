/*
 * Expands a compact table of radicals by stroke count into the lists a radical chooser needs.
 * build() fills one Table with the flat list, the heading positions, the choices and the groups,
 * and the public functions read from that single copy, made on first use. Positions passed to
 * isHeading() refer to the full list from entries(), not to the shorter list of one group.
 */
#include "RadicalList.h"

#include <QList>

namespace mirulan::radicallist {

namespace {

// One line per stroke group: the heading, then its radicals.  X(Y) is a
// radical with its variant or traditional form; X(见Y) says X is filed under Y.
constexpr const char *kGroups[] = {
    "一画: 一, 丨, 丿, 丶, 乛(乚乙)",
    "二画: 二, 十, 厂, 匚, 刂, 卜, 冂, 亻, 八(丷), 人(入), 勹, 几, 儿, 亠, 冫, 冖, 讠(訁), 卩, 左阝, 右阝, 凵, 刀, 力, "
    "厶, 又, 廴",
    "三画: 工, 土, 士, 扌, 艹, 寸, 廾(在下), 大, 尢, 弋, 小, 口, 囗, 巾, 山, 彳, 彡, 犭, 夕, 夂, 饣(飠), 广, 忄, "
    "门(門), 氵, 宀, 辶, 彐(彑), 尸, 己(巳), 弓, 子(孑), 屮, 女, 纟(糹), 马(馬), 幺, 巛",
    "四画: 王, 韦(韋), 木, 犬, 歹, 车(車), 戈, 比, 瓦, 止, 攴, 日, 曰, 水(氺), 贝(貝), 见(見), 牛(牜), 手, 毛, 气, 攵, "
    "片, 斤, 爪(爫), 父, 月, 欠, 风(風), 殳, 文, 方, 火, 斗, 灬, 户, 礻(示), 心, 肀(聿), 爿, 毋(母)",
    "五画: 示(见礻), 石, 龙(龍), 业, 氺(见水), 目, 田, 罒, 皿, 钅(釒), 矢, 禾, 白, 瓜, 用, 鸟(鳥), 疒, 立, 穴, 衤, 疋, "
    "皮, 癶, 矛, 母(见毋)",
    "六画: 耒, 老, 耳, 臣, 西(覀), 页(頁), 虍, 虫, 缶, 舌, 竹, 臼, 自, 血, 舟, 衣, 羊, 米, 聿(见肀), 艮, 羽, 糸",
    "七画: 麦(麥), 走, 赤, 車(见车), 豆, 酉, 辰, 豕, 卤(鹵), 里, 貝(见贝), 見(见见), 足, 身, 采, 谷, 豸, 角, 言(见讠), "
    "辛",
    "八画: 青, 其, 雨, 齿(齒), 黾(黽), 隹, 金, 飠(见饣), 鱼(魚), 門(见门)",
    "九画: 革, 頁(见页), 骨, 鬼, 食, 風(见风), 音, 韋(见韦)",
    "十画: 鬥, 髟, 馬(见马)",
    "十一画: 麥(见麦), 鹵(见卤), 鳥(见鸟), 魚(见鱼), 麻, 鹿",
    "十二画以上: 黽(见黾), 黑, 鼠, 鼻, 齒(见齿), 龍(见龙)",
};
constexpr const char *kHardToClassify = "难检字";

// choices[i] names groups[i]; choices has one more item at its end, the one for all radicals,
// which has no group.
struct Table {
    QStringList entries;
    QList<int> headings;
    QStringList choices;
    QList<QStringList> groups; // per stroke group, without its heading
};

Table build()
{
    Table t;
    for (const char *line : kGroups) {
        const QString text = QString::fromUtf8(line);
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        const QString heading = text.left(colon);
        const QStringList radicals = text.mid(colon + 1).trimmed().split(QStringLiteral(", "));
        // Recorded before the heading is appended, so it is the heading's own index. The first
        // group has five radicals, which puts the headings at 0, 6 and so on.
        t.headings.append(static_cast<int>(t.entries.size()));
        t.entries.append(heading);
        t.entries.append(radicals);
        t.choices.append(heading);
        t.groups.append(radicals);
    }
    // The closing entry counts as a heading too, though no radicals follow it and it is not among
    // the choices.
    t.headings.append(static_cast<int>(t.entries.size()));
    t.entries.append(QString::fromUtf8(kHardToClassify));
    t.choices.append(QStringLiteral("所有部首"));
    return t;
}

const Table &table()
{
    static const Table t = build();
    return t;
}

} // namespace

const QStringList &entries()
{
    return table().entries;
}

bool isHeading(int index)
{
    return table().headings.contains(index);
}

const QStringList &choices()
{
    return table().choices;
}

QStringList entriesFor(const QString &choice)
{
    const Table &t = table();
    // Must be tested before the lookup below, since the index of this last choice lies one past
    // the end of groups.
    if (choice == t.choices.last())
        return t.entries;
    const qsizetype group = t.choices.indexOf(choice);
    // A text that is not among the choices gives index -1 and so an empty list.
    return group >= 0 ? t.groups[group] : QStringList();
}

} // namespace mirulan::radicallist
