/*
 * Checks and converts single pinyin syllables between tone-marked and numbered spelling.
 * Everything rests on one inventory of whole toneless syllables: a text counts as a reading only
 * if its base is in that set. normalizeMarked cleans a marked spelling and lets split judge it,
 * while fromNumbered strips the digit, checks the base itself and has tonedSyllable place the
 * mark. Failure is told by an empty string, or by tone 0 from split.
 */
#include "Readings.h"

#include "PinyinTree.h"

#include <QSet>

namespace mirulan::data::readings {

namespace {
struct Mark {
    char16_t marked;
    char16_t plain;
    int tone;
};
// Only vowels are listed, in lower case and composed form. Capitals and combining accents must be
// dealt with before split, and a marked consonant such as ń is refused.
constexpr Mark kMarks[] = {
    {u'ā', u'a', 1},
    {u'á', u'a', 2},
    {u'ǎ', u'a', 3},
    {u'à', u'a', 4},
    {u'ē', u'e', 1},
    {u'é', u'e', 2},
    {u'ě', u'e', 3},
    {u'è', u'e', 4},
    {u'ī', u'i', 1},
    {u'í', u'i', 2},
    {u'ǐ', u'i', 3},
    {u'ì', u'i', 4},
    {u'ō', u'o', 1},
    {u'ó', u'o', 2},
    {u'ǒ', u'o', 3},
    {u'ò', u'o', 4},
    {u'ū', u'u', 1},
    {u'ú', u'u', 2},
    {u'ǔ', u'u', 3},
    {u'ù', u'u', 4},
    {u'ǖ', u'ü', 1},
    {u'ǘ', u'ü', 2},
    {u'ǚ', u'ü', 3},
    {u'ǜ', u'ü', 4},
};

// Null means that the character carries no tone mark known here; split then accepts it only as a
// plain letter.
const Mark *findMark(QChar c)
{
    for (const Mark &m : kMarks)
        if (m.marked == c.unicode())
            return &m;
    return nullptr;
}

const QSet<QString> &syllables()
{
    // Built on the first call and shared by later ones; the initialisation of a function's static
    // runs once even when threads meet here.
    static const QSet<QString> set = [] {
        // Initials and finals of the pinyin table; the combinations that exist
        // are checked against this inventory of whole syllables.
        const char *all
            = "a ai an ang ao ba bai ban bang bao bei ben beng bi bian biao bie bin bing bo bu ca cai can cang cao ce "
              "cen ceng cha chai chan chang chao che chen cheng chi chong chou chu chua chuai chuan chuang chui chun "
              "chuo "
              "ci cong cou cu cuan cui cun cuo da dai dan dang dao de dei den deng di dia dian diao die ding diu dong "
              "dou "
              "du duan dui dun duo e ei en eng er fa fan fang fei fen feng fiao fo fou fu ga gai gan gang gao ge gei "
              "gen "
              "geng gong gou gu gua guai guan guang gui gun guo ha hai han hang hao he hei hen heng hm hng hong hou hu "
              "hua "
              "huai huan huang hui hun huo ji jia jian jiang jiao jie jin jing jiong jiu ju juan jue jun ka kai kan "
              "kang "
              "kao ke kei ken keng kong kou ku kua kuai kuan kuang kui kun kuo la lai lan lang lao le lei leng li lia "
              "lian "
              "liang liao lie lin ling liu lo long lou lu luan lun luo lü lüe m ma mai man mang mao me mei men meng mi "
              "mian miao mie min ming miu mo mou mu n na nai nan nang nao ne nei nen neng ng ni nian niang niao nie "
              "nin "
              "ning niu nong nou nu nuan nun nuo nü nüe o ou pa pai pan pang pao pei pen peng pi pian piao pie pin "
              "ping "
              "po pou pu qi qia qian qiang qiao qie qin qing qiong qiu qu quan que qun ran rang rao re ren reng ri "
              "rong "
              "rou ru rua ruan rui run ruo sa sai san sang sao se sen seng sha shai shan shang shao she shei shen "
              "sheng "
              "shi shou shu shua shuai shuan shuang shui shun shuo si song sou su suan sui sun suo ta tai tan tang tao "
              "te "
              "tei teng ti tian tiao tie ting tong tou tu tuan tui tun tuo wa wai wan wang wei wen weng wo wu xi xia "
              "xian "
              "xiang xiao xie xin xing xiong xiu xu xuan xue xun ya yan yang yao ye yi yin ying yo yong you yu yuan "
              "yue "
              "yun za zai zan zang zao ze zei zen zeng zha zhai zhan zhang zhao zhe zhei zhen zheng zhi zhong zhou zhu "
              "zhua zhuai zhuan zhuang zhui zhun zhuo zi zong zou zu zuan zui zun zuo";
        QSet<QString> s;
        for (const QString &w : QString::fromUtf8(all).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            s.insert(w);
        return s;
    }();
    return set;
}
} // namespace

bool isSyllable(const QString &base)
{
    return syllables().contains(base);
}

// "gǔn" gives base "gun" and tone 3. The text must already be lower case and composed, as
// normalizeMarked leaves it. A foreign character, a second tone mark or an unknown base gives the
// default Parts, whose tone 0 tells it from the neutral tone 5.
Parts split(const QString &marked)
{
    Parts p;
    int tone = 5;
    int marks = 0;
    for (const QChar c : marked) {
        if (const Mark *m = findMark(c)) {
            p.base.append(QChar(m->plain));
            tone = m->tone;
            ++marks;
        } else if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || c == u'ü') {
            p.base.append(c);
        } else {
            return {};
        }
    }
    if (marks > 1 || !isSyllable(p.base))
        return {};
    // Set only after the checks, so a tone other than 0 vouches for the base.
    p.tone = tone;
    return p;
}

QString normalizeMarked(const QString &text)
{
    // The letters are replaced before composing: ɑ followed by a combining acute has no composed
    // form, but once it is an ASCII a the two become á, which kMarks knows.
    QString t = text.trimmed().toLower();
    t.replace(QChar(0x0261), QLatin1Char('g')); // ɡ, the sources' letter g
    t.replace(QChar(0x0251), QLatin1Char('a')); // ɑ
    t.replace(QStringLiteral("u:"), QStringLiteral("ü"));
    t.replace(QStringLiteral("ê"), QStringLiteral("e"));
    // Decomposed marks (vowel + combining accent) become the composed letters.
    t = t.normalized(QString::NormalizationForm_C);
    // The neutral tone is 5 and so counts as true: "de" is kept, while a refused text has tone 0
    // and gives an empty string.
    return split(t).tone ? t : QString();
}

QString fromNumbered(const QString &text)
{
    QString t = text.trimmed().toLower();
    if (t.isEmpty())
        return {};
    const QChar last = t.back();
    // The digit is required, 5 for the neutral tone; a syllable without one is not read as neutral
    // but refused.
    if (last < QLatin1Char('1') || last > QLatin1Char('5'))
        return {};
    const int tone = last.unicode() - u'0';
    t.chop(1);
    // Both spellings of ü are undone before the lookup, as the inventory holds only "ü": "lu:e4"
    // becomes "lüe" with tone 4, and "lv4" becomes "lü".
    t.replace(QStringLiteral("u:"), QStringLiteral("ü"));
    t.replace(QLatin1Char('v'), QStringLiteral("ü"));
    // Also refuses a lone digit, which leaves an empty base.
    if (!isSyllable(t))
        return {};
    return tonedSyllable(t, tone);
}

} // namespace mirulan::data::readings
