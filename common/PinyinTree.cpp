/*
 * Expands a compact text table into a three-level tree of initial letters, syllables and toned
 * syllables. buildTree() cuts each line into a letter and its entries, syllableNode() turns an
 * entry into a node with its children, and tonedSyllable() places the tone marks for entries
 * written with digits. pinyinTree() runs this once and keeps the result. The order of the table is
 * the order of the tree, and repeated entries are kept as they stand.
 */
#include "PinyinTree.h"

#include <QStringList>

namespace mirulan {

namespace {

// The tree in its compact form, one line per initial letter.  "ba 1 2 3 4 5":
// one child per digit (1-4 the tone marks, 5 no mark); "gai (gāi ...)": exactly
// the children listed.  A syllable may occur more than once (zhen, ying): each
// occurrence is a node of its own.
constexpr const char *kCompactTree[] = {
    "a: a 1 2 3 4 5, ai 1 2 3 4, an 1 2 3 4, ang 1 2 4, ao 1 2 3 4.",
    "b: ba 1 2 3 4 5, bai 1 2 3 4, ban 1 3 4, bang 1 3 4, bao 1 2 3 4, bei 1 3 4 5, ben 1 3 4, beng 1 2 3 4, bi 1 2 3 "
    "4, bian 1 3 4, biao 1 3 4, bie 1 2 3 4, bin 1 4, bing 1 3 4, bo 1 2 3 4 5, bu 1 2 3 4.",
    "c: ca 1 3, cai 1 2 3 4, can 1 2 3 4, cang 1 2, cao 1 2 3 4, ce 4, cen 1 2, ceng 1 2 4, cha 1 2 3 4, chai 1 2 3 4, "
    "chan 1 2 3 4, chang 1 2 3 4 5, chao 1 2 3 4, che 1 3 4, chen 1 2 3 4 5, cheng 1 2 3 4, chi 1 2 3 4, chong 1 2 3 "
    "4, chou 1 2 3 4, chu 1 2 3 4, chua 1, chuai 1 2 3 4, chuan 1 2 3 4, chuang 1 2 3 4, chui 1 2, chun 1 2 3, chuo 1 "
    "4 5, ci 1 2 3 4, cong 1 2, cou 4, cu 1 2 4, cuan 1 2 4, cui 1 3 4, cun 1 2 3 4, cuo 1 2 3 4.",
    "d: da 1 2 3 4 5, dai 1 3 4, dan 1 3 4, dang 1 3 4, dao 1 2 3 4, de 1 3 5, dei 1 3, den 4, deng 1 3 4, di 1 2 3 4, "
    "dia 3, dian 1 3 4 5, diao 1 3 4, die 1 2, ding 1 3 4, diu 1, dong 1 3 4, dou 1 3 4, du 1 2 3 4, duan 1 3 4, dui 1 "
    "4, dun 1 3 4, duo 1 2 3 4 5.",
    "e: e 1 2 3 4 5, ei 1, en 1 4, eng 1, er 2 3 4.",
    "f: fa 1 2 3 4, fan 1 2 3 4, fang 1 2 3 4, fei 1 2 3 4, fen 1 2 3 4, feng 1 2 3 4, fo 2, fou 3, fu 1 2 3 4.",
    "g: ga 1 2 3 4, gai (gāi gǎi gài gài gài), gan 1 3 4, gang 1 3 4, gao 1 3 4, ge 1 2 3 4, gei 3, gen 1 2 3 4, geng "
    "1 3 4, gong 1 3 4, gou 1 3 4, gu 1 2 3 4, gua 1 3 4, guai 1 3 4, guan 1 3 4, guang 1 3 4, gui 1 3 4, gun 3 4, guo "
    "1 2 3 4.",
    "h: ha 1 2 3 4, hai (hāi hái hǎi hǎilǐ hài), han 1 2 3 4, hang 1 2 4, hao 1 2 3 4, he 1 2 4, hei 1, hen 2 3 4, "
    "heng 1 2 4, hng 5, hong 1 2 3 4, hou 1 2 3 4, hu 1 2 3 4, hua 1 2 4, huai 2 4 5, huan 1 2 3 4, huang 1 2 3 4 5, "
    "hui 1 2 3 4, hun 1 2 4, huo 1 2 3 4 5.",
    "j: ji 1 2 3 4 5, jia 1 2 3 4, jian 1 3 4, jiang 1 3 4, jiao 1 2 3 4, jie 1 2 3 4 5, jin 1 3 4 5, jing 1 3 4, "
    "jiong 1 3, jiu 1 3 4 5, ju 1 2 3 4 5, juan 1 3 4, jue 1 2 4, jun 1 4.",
    "k: ka 1 3, kai 1 3 4, kan 1 3 4, kang 1 2 4, kao 1 3 4, ke 1 2 3 4, kei 1, ken 3 4, keng 1, kong 1 3 4, kou 1 3 "
    "4, ku 1 3 4, kua 1 3 4, kuai 3 4, kuan 1 3, kuang 1 2 3 4, kui 1 2 3 4, kun 1 3 4, kuo 4.",
    "l: la 1 2 3 4 5, lai 2 4, lan 2 3 4, lang 1 2 3 4, lao 1 2 3 4, le 1 4 5, lei 1 2 3 4 5, leng 1 2 3 4, li 1 2 3 4 "
    "5, lia 3, lian 2 3 4, liang 2 3 4 5, liao 1 2 3 4, lie 2 3 4 5, lin 1 2 3 4, ling 2, lǐng (lìng), liu 1 2 3 4, lo "
    "5, long 2 3 4, lou 1 2 3 4 5, lu 1 2 3 4 5, luan 2 3 4, lun 1 2 3 4, luo 1 2 3 4 5, lü 2 3 4, lüe 4.",
    "m: ma 1 2 3 4 5, mai 2 3 4, man 1 2 3 4, mang 1 2 3, mao 1 2 3 4, me 5, mei 2 3 4, men 1 2 4 5, meng 1 2 3 4, mi "
    "1 2 3 4, mian 2 3 4, miao 1 2 3 4, mie 1 4, min 2 3, ming 2 3 4, miu 4, mo 1 2 3 4, mou 1 2 3, mu 2 3 4.",
    "n: na 1 2 3 4 5, nai 3 4, nan 1 2 3 4, nang 1 2 3 4 5, nao 1 2 3 4, ne 2 4 5, nei 3 4, nen 4, neng 2, ng (ng2), "
    "ni 1 2 3 4, nian 1 2 3 4, niang 4, niao 3 4, nie 1 2 4, nin 2, ning 2 3 4, niu 1 2 3 4, nong 2 4, nou 4, nu 2 3 "
    "4, nuan 3, nun 2, nuo 2 4, nü 3 4, nüe 4.",
    "o: o 1 2, ou 1 3 4.",
    "p: pa 1 2 4, pai 1 2 3 4, pan 1 2 3 4, pang 1 2 3 4, pao 1 2 3 4, pei 1 2 4, pen 1 2 4, peng 1 2 3 4, pi 1 2 3 4, "
    "pian 1 2 3 4, piao 1 2 3 4, pie 1 3 4, pin 1 2 3 4, ping 1 2, po 1 2 3 4 5, pou 1 2 3, pu 1 2 3 4.",
    "q: qi 1 2 3 4 5, qia 1 2 3 4, qian 1 2 3 4 5, qiang 1 2 3 4, qianwa (qiānwǎ), qiao 1 2 3 4, qie 1 2 3 4 5, qin 1 "
    "2 3 4, qing 1 2 3 4, qiong 1 2, qiu 1 2 3, qu 1 2 3 4 5, quan 1 2 3 4, que 1 2 4, qun 1 2.",
    "r: ran 2 3, rang 1 2 3 4, rao 2 3 4, re 3 4, ren 2 3 4, reng 1 2 4, ri 4, rong 2 3, rou 2 4, ru 2 3 4, ruan 2 3, "
    "rui 2 3 4, run 4, ruo 2 4.",
    "s: sa 1 3 4, sai 1 4, san 1 3 4, sang 1 3 4, sao 1 3 4, se 4, sen 1, seng 1, sha 1 2 3 4, shai 1 3 4, shan 1 3 4, "
    "shang 1 3 4 5, shao 1 2 3 4, she 1 2 3 4, shei 2, shen 1 2 3 4, sheng 1 2 3 4, shi 1 2 3 4 5, shou 1 2 3 4, shu 1 "
    "2 3 4, shua 1 3 4, shuai 1 3 4, shuan 1 4, shuang (shuāng shuǎng shui shuí shuǐ shuì), shun (shǔn shūn shùn), "
    "shuo 1 4, si 1 3 4 5, song 1 3 4, sou 1 3 4, su 1 2 4, suan 1 4, sui 1 2 3 4 5, sun 1 3 4, suo 1 3 5.",
    "t: ta 1 3 4 5, tai 1 2 3 4, tan 1 2 3 4, tang 1 2 3 4, tao 1 2 3 4, te 4 5, teng 1 2, ti 1 2 3 4, tian 1, tián "
    "(tiǎn tiàn), tiao 1 2 3 4, tie 1 3 4, ting 1 2 3 4, tong 1 2 3 4, tou 1 2 4 5, tu 1 2 3 4, tuan 1 2 3 4, tui 1 2 "
    "3 4, tun 1 2 3 4 5, tuo 1 2 3 4.",
    "w: wa 1 2 3 4 5, wai 1 3 4, wan 1 2 3 4, wang 1 2 3 4, wei 1 2 3 4, wen 1 2 3 4, weng 1 3 4, wo 1 3 4, wu 1 2 3 "
    "4.",
    "x: xi 1 2 3 4, xia 1 2 4, xian 1 2 3 4, xiang 1 2 3 4, xiao 1 2 3 4, xie 1 2 3 4, xin 1 2 3 4, xing 1 2 3 4, "
    "xiong 1 2 4, xiu 1 3 4, xu (xū xú xǔ xù xù xu), xuan 1 2 3 4, xue 1 2 3 4, xun 1 2 4.",
    "y: ya 1 2 3 4 5, yan (yān yán yǎn yàn yang yāng yáng yǎng yàng), yao 1 2 3 4, ye 1 2 3 4, yi 1 2 3 4, yin 1 2 3 "
    "4, ying 1, yingli (yīnglǐ), ying 1 2 3 4, yo 1 5, yong 1 2 3 4, you 1 2 3 4, yu 1 2 3 4, yuan 1 2 3 4, yue 1 3 4, "
    "yun 1 2 3 4.",
    "z: za 1 2 3, zai 1 3 4, zan 1 2 3 4, zang 1 3 4, zao 1 2 3 4, ze 2 4, zei 2, zen 3 4, zeng 1 4, zha 1 2 3 4, zhai "
    "1 2 3 4 5, zhan 1 3 4 5, zhang 1 3 4, zhao 1 2 3 4, zhe 1 2 3 4 5, zhei 4, zhen 1, zhen 3, zhen 4, zheng 1 3 4, "
    "zhi 1 2 3 4, zhong 1 3 4, zhou 1 2 3 4 5, zhu (zhū zhú zhu zhú zhǔ zhù), zhua 1 3, zhuai (zhuāi zhuǎi zhuāi "
    "zhuài), zhuan 1 3 4, zhuang 1 3 4, zhui 1 4, zhun 1 3, zhuo (zhuō zhuó zhuō zhuó), zi 1 3 4, zong 1 3 4, zou 1 3 "
    "4, zu 1 2 3, zuan 1 3 4, zui 1 3 4, zun 1 3 4, zuo 1 2 3 4.",
};

// Lower case only, as the table is written. The letter y does not count, so in "ying" the mark
// falls on the i.
bool isVowel(QChar c)
{
    return QStringLiteral("aeiouü").contains(c);
}

// The marked forms of each vowel for tones 1 to 4.
QChar markedVowel(QChar vowel, int tone)
{
    // Each row is indexed by tone - 1, so it must hold exactly four characters of one UTF-16 unit
    // each, in tone order. A letter followed by a combining mark would shift the later tones.
    static const QString a = QStringLiteral("āáǎà");
    static const QString e = QStringLiteral("ēéěè");
    static const QString i = QStringLiteral("īíǐì");
    static const QString o = QStringLiteral("ōóǒò");
    static const QString u = QStringLiteral("ūúǔù");
    static const QString v = QStringLiteral("ǖǘǚǜ");
    const QString *row = nullptr;
    switch (vowel.unicode()) {
    case u'a': row = &a; break;
    case u'e': row = &e; break;
    case u'i': row = &i; break;
    case u'o': row = &o; break;
    case u'u': row = &u; break;
    case u'ü': row = &v; break;
    // A character without a row comes back unmarked, which also keeps the null row from being used
    // below.
    default: return vowel;
    }
    // The tone must be 1 to 4, which tonedSyllable() checks before calling. For u'a' and tone 3
    // this reads index 2, "ǎ".
    return row->at(tone - 1);
}

// Turns one table entry into a syllable node whose children are leaves. A parenthesis decides
// which of the two notations is read.
PinyinNode syllableNode(const QString &entry)
{
    PinyinNode node;
    const qsizetype paren = entry.indexOf(QLatin1Char('('));
    if (paren >= 0) {
        node.text = entry.left(paren).trimmed();
        // The length leaves out both parentheses. In "ng (ng2)" they stand at 3 and 7, so three
        // characters from position 4 are taken: "ng2".
        const QString inside = entry.mid(paren + 1, entry.lastIndexOf(QLatin1Char(')')) - paren - 1);
        // Listed children are taken literally, with no tone placement and no removal of
        // duplicates. "gai (gāi gǎi gài gài gài)" therefore gets five children, three of them
        // alike.
        for (const QString &child : inside.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            node.children.append({child, {}});
        return node;
    }
    // "ba 1 2 3" splits into "ba", "1", "2" and "3": the first part is the node's text and each
    // later part a tone, giving bā, bá and bǎ.
    const QStringList parts = entry.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    node.text = parts.value(0);
    // A part that is not a number converts to 0, which tonedSyllable() answers with the bare
    // syllable, so a typing slip in the table shows up as an unmarked child rather than an error.
    for (qsizetype k = 1; k < parts.size(); ++k)
        node.children.append({tonedSyllable(node.text, parts[k].toInt()), {}});
    return node;
}

QList<PinyinNode> buildTree()
{
    QList<PinyinNode> tree;
    for (const char *line : kCompactTree) {
        // The table holds ü and marked vowels, so it has to be decoded as UTF-8 before single
        // characters are compared or replaced.
        QString text = QString::fromUtf8(line);
        const qsizetype colon = text.indexOf(QLatin1Char(':'));
        PinyinNode letter{text.left(colon), {}};
        text = text.mid(colon + 1).trimmed();
        // The closing full stop must go before the split. Otherwise the last part of "ao 1 2 3 4."
        // would be "4.", which does not convert, and the last child would read "ao" instead of
        // "ào".
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        // Entries are separated by a comma and a space, while the parts within an entry have a
        // space alone. A comma inside parentheses would therefore break an entry in two.
        for (const QString &entry : text.split(QStringLiteral(", "), Qt::SkipEmptyParts))
            letter.children.append(syllableNode(entry.trimmed()));
        tree.append(letter);
    }
    return tree;
}

} // namespace

QString tonedSyllable(const QString &syllable, int tone)
{
    // Tone 5 and any number out of range end here, so the row lookup in markedVowel() stays within
    // its four characters.
    if (tone < 1 || tone > 4)
        return syllable;
    // The searches run in order of precedence, and a later one is tried only when the earlier ones
    // found nothing. So "guai" is marked on its a, not on the final i, and "lüe" on its e.
    qsizetype at = syllable.indexOf(QLatin1Char('a'));
    if (at < 0)
        at = syllable.indexOf(QLatin1Char('e'));
    // Needed before the last-vowel rule: "hou" with tone 3 becomes "hǒu", where the scan from the
    // end would have marked the u.
    if (at < 0)
        at = syllable.indexOf(QStringLiteral("ou"));
    if (at < 0) {
        // Scanning from the end finds the last vowel even with consonants after it: "gui" with
        // tone 4 becomes "guì", "liu" with tone 2 becomes "liú", and "dong" is marked on its o.
        for (qsizetype k = syllable.size() - 1; k >= 0; --k) {
            if (isVowel(syllable[k])) {
                at = k;
                break;
            }
        }
    }
    if (at < 0)
        return syllable; // no vowel (hng, ng): nothing to mark
    QString result = syllable;
    // One unit replaces one unit, so the length and the other letters stay as they were.
    result[at] = markedVowel(syllable[at], tone);
    return result;
}

const QList<PinyinNode> &pinyinTree()
{
    // Initialised on the first call, which the language makes safe between threads. The returned
    // reference stays valid until the program's statics are destroyed.
    static const QList<PinyinNode> tree = buildTree();
    return tree;
}

} // namespace mirulan
