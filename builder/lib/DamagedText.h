#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Lines of the word sources that the scrape damaged, found, and repaired
// where the damage can be undone.
namespace mirulan::data::damaged {

// Whether a line shows box-drawing characters that stand for damaged text.
// The few real ones stay: a line drawn in quotes (符号‘─’) and the corner
// shapes of the four-corner method (┏┗┓┛).
bool hasMojibake(const QString &line);

// The line with its mojibake undone, or empty when it cannot be.
// The slip: in the GBK text a byte 0xA9 slipped in before a character, the
// bytes after it were paired one off and the last of them was lost, so
// "白云｜用" (B0D7 D4C6 A3FC D3C3) reads "白┰疲用" (B0D7 A9D4 C6A3 D3C3).  Where
// one character and the separator after it are shifted, both come back (the
// separator's lost byte is the source's example bar ｜); where nothing after
// it is shifted, the lost character is the one of headword that has the
// first byte; longer shifted runs end in a lost character and are not
// repaired.  Two more slips of the source: "╠╠" (or one "╠") for the dash
// before a quotation's source and "╠" for the dash of a span (712╠770), "│"
// for ｜.
QString repairMojibake(const QString &line, const QString &headword = {});

// The marks the scrape left in the character entries where a full stop and
// the character after it lost their two middle bytes: "。红" (A1A3 BAEC)
// reads "§" (A1EC), "。汉" reads "『", "。后" "◇" (茶 "绿～§～。" for
// "绿～。红～。", 鼻 "同本义◆吸" for "同本义。呼吸").
bool hasDebrisMark(const QString &line);

// The text with each mark undone: the full stop (where no sentence end is
// there already) and the character of row BA that the mark's second byte
// names.
QString repairDebris(const QString &text);

// Where a "?" stands for a lost character (亦作"丢?", mah?vairocana, "?之借字"),
// as against a question mark after Chinese text (何必当真呢?).
QList<qsizetype> lostCharacters(const QString &line);

// The line with every lost character filled in from otherText, which holds
// the same passage (a second source of the same word), or empty when one
// of them is not found there.
QString fillLostCharacters(const QString &line, const QString &otherText);

// A line that runs several numbered senses on ("①酬谢报答…②用语言…",
// "1.大河。2.姓。") split before each number that follows its predecessor.
QStringList splitRunOnSenses(const QString &line);

// Lines that open with a sense number ("2.", "②") numbered on from the
// line before, so that a sense left out leaves no gap; a 1 starts anew.
QStringList renumberSenses(const QStringList &lines);

// A cross-reference by homograph number ("见盘1", the character 盘's first
// entry) points at the character or word the window can look up ("见“盘”");
// one to a word that is not there is left out.  exists says whether a word
// has a row; numbered counts the references that had a number, leftOut
// those left out.
QString fixCrossReferences(
    const QString &line, const std::function<bool(const QString &)> &exists, int *numbered, int *leftOut);
// Whether the line holds a cross-reference by homograph number.
bool hasNumberedCrossReference(const QString &line);

// A cross-reference to a word ("见“盘子”", "参见“抖空竹”") whose word has no
// row: pointed at the row when punctuation inside the quotes kept it from
// being found ("见“不贰过。”"), else left out with the words that introduce
// it, the line's other text kept.  A reference to a single character stays
// (the window looks characters up).  resolved and leftOut count them.
QString fixWordReferences(
    const QString &line, const std::function<bool(const QString &)> &exists, int *resolved, int *leftOut);
// Whether a line holds any Chinese character (its numbering and punctuation
// aside): a line that does not says nothing.
bool hasChineseText(const QString &line);

} // namespace mirulan::data::damaged
