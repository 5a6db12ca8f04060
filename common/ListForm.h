#pragma once

#include <QByteArrayView>
#include <QString>

namespace mirulan {

// Whether a loaded list text (GBK, lines ending in CR LF) has the form of
// list file data/dataN.dat.  The files carry no checksum; a file that is
// damaged, cut short inside an entry or scrambled with another key almost
// never keeps both well-formed GBK and its list's entry form on every line,
// while any list the program can read does.  An empty text is a list without
// entries.  Empty when the text will do, else what is wrong, for the log.
QString listFormProblem(int n, QByteArrayView text);

} // namespace mirulan
