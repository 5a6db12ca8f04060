/*
 * Decides whether the input names one character: a lone Han code point that GBK cannot hold is
 * taken directly, and other input is judged by its GBK bytes.
 */
#include "CharacterInput.h"

#include "Gbk.h"

#include <QList>

namespace mirulan {

CharacterInput readCharacterInput(const QString &input)
{
    CharacterInput in;
    const QList<uint> codePoints = input.toUcs4();
    if (codePoints.size() == 1 && QChar::script(codePoints.first()) == QChar::Script_Han
        && gbk::decode(gbk::encode(input)) != input) {
        in.kind = CharacterInput::Kind::Character;
        in.text = input;
        return in;
    }
    // Bytes minus characters gives the number of double-byte characters: "中a" is 3 - 2 = 1 and
    // passes, "中国" is 4 - 2 = 2 and does not.
    const QByteArray typed = gbk::encode(input);
    if (typed.isEmpty())
        return in;
    // Exactly one double-byte character; single-byte ones beside it are not counted.
    if (typed.size() - gbk::charCount(typed) != 1) {
        in.kind = CharacterInput::Kind::NotOneCharacter;
        return in;
    }
    in.kind = CharacterInput::Kind::Character;
    in.gbk = typed;
    in.text = gbk::decode(typed);
    return in;
}

} // namespace mirulan
