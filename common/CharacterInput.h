#pragma once

#include <QByteArray>
#include <QString>

namespace mirulan {

// What the 单字 input box's text looks up.  The box holds GBK text, so a
// character GBK holds is looked up through GBK as ever; one Chinese
// character that GBK lacks (㑊, 𣲗) is taken as it is.
struct CharacterInput {
    enum class Kind { Empty, NotOneCharacter, Character };
    Kind kind = Kind::Empty;
    QString text; // what the zi rows' hanzi must contain
    QByteArray gbk; // the text's GBK bytes, for the code lists; empty outside GBK
};

CharacterInput readCharacterInput(const QString &input);

} // namespace mirulan
