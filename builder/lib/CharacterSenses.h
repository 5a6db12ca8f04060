#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The structured senses of a character as the first source's "more" text
// holds them.  That text has two dictionaries in it:
//   a detailed one: "长1" / "(1)" / "閘" / "cháng" / "(2)" / "同本义 [be long]"
//     / quotations … / "另见zhǎng", followed by the character's words;
//   a basic one at the end: "长1" / "（閘）" / "cháng　ㄔㄤˊ" / "(1)" / "两端的
//     距离～度。" … / "郑码…" / "笔画数…".
namespace mirulan::data {

struct CharacterSense {
    QString text; // the sense, without its number and English gloss
    QStringList examples; // quotations with their source (detailed dictionary)
};

struct CharacterReadingSenses {
    QString reading; // tone-marked, normalised
    QList<CharacterSense> senses;
};

struct CharacterSenses {
    QList<CharacterReadingSenses> basic; // the basic dictionary, source order
    QList<CharacterReadingSenses> detailed; // the detailed one, one per reading, source order

    // Every reading either dictionary gives, basic ones first.
    QStringList readings() const;
    // The senses of a reading: the basic dictionary's, else the detailed one's.
    QList<CharacterSense> sensesOf(const QString &reading) const;
};

CharacterSenses parseCharacterSenses(const QString &ch, const QString &more);

} // namespace mirulan::data
