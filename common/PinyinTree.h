#pragma once

#include <QList>
#include <QString>

namespace mirulan {

// One node of the pinyin index tree: an initial letter, a syllable or a toned
// syllable.
struct PinyinNode {
    QString text;
    QList<PinyinNode> children;
};

// The fixed tree of the pinyin index window: 23 initial letters, 417
// syllables, 1349 toned forms, in the window's order.  Built once.
const QList<PinyinNode> &pinyinTree();

// The syllable with the tone mark of tone 1-4 placed by the Hanyu Pinyin rule
// (on a or e, on the o of ou, else on the last vowel); tone 5 leaves it bare.
QString tonedSyllable(const QString &syllable, int tone);

} // namespace mirulan
