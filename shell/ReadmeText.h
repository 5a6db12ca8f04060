#pragma once

#include <QList>
#include <QString>

// The scrolling read-me's text: lines that may begin with style tags.  A tag
// "<Title1>" … "<Title4>", "<Text1>" … "<Text3>" picks one of the named fonts,
// "<Left>", "<Center>", "<Right>" the alignment; tag names match without
// regard to case, a later tag of the same kind wins, and the first thing that
// is not a known tag starts the line's text.  Untagged lines use Text1, left.
namespace mirulan::launcher {

enum class ReadmeFont { Title1, Title2, Title3, Title4, Text1, Text2, Text3 };
enum class ReadmeAlign { Left, Center, Right };

struct ReadmeLine {
    QString text;
    ReadmeFont font = ReadmeFont::Text1;
    ReadmeAlign align = ReadmeAlign::Left;
    bool operator==(const ReadmeLine &) const = default;
};

ReadmeLine parseReadmeLine(const QString &line);
QList<ReadmeLine> parseReadme(const QString &text); // LF, CR LF or CR end a line

QString readmeFontName(ReadmeFont font);

// The dictionary's own read-me: greeting, version notes and the change list.
QString dictionaryReadme();

} // namespace mirulan::launcher
