#pragma once

#include <QString>
#include <QStringList>

// The fixed radical list of the radical index window: 222 entries, each
// stroke-group heading followed by the radicals of that group, 难检字 last.
namespace mirulan::radicallist {

const QStringList &entries();

// The 12 stroke-group headings and 难检字.
bool isHeading(int index);

// The 13 choices of the stroke-group box: "一画" ... "十二画以上", "所有部首".
const QStringList &choices();

// The radicals of one stroke group, without its heading (and without 难检字,
// which belongs to no group); all 222 entries for "所有部首"; empty for an
// unknown choice.
QStringList entriesFor(const QString &choice);

} // namespace mirulan::radicallist
