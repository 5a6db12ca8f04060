#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace mirulan::data {

// Wubi 86 codes: 1-4 letters of a-y (z is the wildcard key, never part of a code).
bool isWubiCode(const QString &code);

// The identification letter a code of fewer than four roots ends with: the
// key of the last stroke's zone (1 横 2 竖 3 撇 4 点 5 折) at the place the
// character's shape gives it (1 side by side, 2 one above the other,
// 3 anything else).  Null when either is unknown.
QChar identificationLetter(int lastStroke, int shape);
// The shape of a character from cnchar-radical's structure letter (a 左右,
// b 上下, c 独体, d 半包围, e 全包围, f 品字, g 上中下, h 左中右); 0 when unknown.
int wubiShape(QChar structure);

// The full code the character window shows, chosen from two tables' codes
// of one character (each in table order).
struct WubiChoice {
    enum Outcome {
        OneTable, // only one table has the character
        Agree, // both give the same full code
        ShorterOnly, // one table gives only a shorter code, whose letters agree
        Disagree, // they differ: the identification letter decides, else the first table
    };
    QString code;
    Outcome outcome = OneTable;
    bool secondChosen = false; // a disagreement decided for the second table
};
WubiChoice chooseWubi(const QStringList &first, const QStringList &second, QChar identification);

} // namespace mirulan::data
