#pragma once

#include <QString>
#include <QStringList>

namespace mirulan {

// Creation of the pinyin window: data6 into the program-wide pinyin index
// text, converted to UTF-16.  A missing file raises the Cannot-open AppError
// and leaves the text as it was.
void loadPinyinIndex();

// What the pinyin window lists for the selected tree node, without widgets.
// The list changes only when the selection changes, so it survives hiding.
class PinyinWindowState {
public:
    // level 0: an initial letter (lists nothing), 1: a syllable (all its
    // groups), 2: a toned syllable (its one group).
    void select(int level, const QString &nodeText);

    const QStringList &items() const { return m_items; }

    // The character an item hands over: its first UTF-16 unit; empty for no
    // item or an empty one.
    QString characterAt(int row) const;

private:
    QStringList m_items;
};

} // namespace mirulan
