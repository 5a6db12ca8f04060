#include "ListForm.h"

#include "Gbk.h"

namespace mirulan {

namespace {

bool isTrailByte(unsigned char b)
{
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// The length of the well-formed GBK text at the start of text, up to the
// first byte that is neither a character nor a line end or tab.
qsizetype wellFormedLength(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (gbk::isLeadByte(b)) {
            if (i + 1 >= text.size() || !isTrailByte(static_cast<unsigned char>(text[i + 1])))
                return i;
            i += 2;
        } else if ((b >= 0x20 && b < 0x7F) || b == '\r' || b == '\n' || b == '\t') {
            ++i;
        } else {
            return i;
        }
    }
    return i;
}

// One Chinese character (two bytes) at pos.
bool isDoubleByte(QByteArrayView line, qsizetype pos)
{
    return pos + 1 < line.size() && gbk::isLeadByte(static_cast<unsigned char>(line[pos]));
}

template <class Pred> qsizetype skipWhile(QByteArrayView line, qsizetype pos, Pred pred)
{
    while (pos < line.size() && pred(static_cast<unsigned char>(line[pos])))
        ++pos;
    return pos;
}

bool isDigit(unsigned char b)
{
    return b >= '0' && b <= '9';
}

bool isLetter(unsigned char b)
{
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

// Entries "character, code, space" one after another (stroke orders: digits,
// Wubi: letters).
bool isCodeEntries(QByteArrayView line, bool (*isCode)(unsigned char))
{
    qsizetype pos = 0;
    while (pos < line.size()) {
        if (!isDoubleByte(line, pos))
            return false;
        const qsizetype code = pos + 2;
        pos = skipWhile(line, code, isCode);
        if (pos == code || pos >= line.size() || line[pos] != ' ')
            return false;
        ++pos;
    }
    return true;
}

// Stroke counts: "character, space, digits, space" one after another.
bool isCountEntries(QByteArrayView line)
{
    qsizetype pos = 0;
    while (pos < line.size()) {
        if (!isDoubleByte(line, pos) || pos + 2 >= line.size() || line[pos + 2] != ' ')
            return false;
        const qsizetype digits = pos + 3;
        pos = skipWhile(line, digits, isDigit);
        if (pos == digits || pos >= line.size() || line[pos] != ' ')
            return false;
        ++pos;
    }
    return true;
}

// The pinyin table: "space, character, pinyin" one after another.
bool isReadingEntries(QByteArrayView line)
{
    qsizetype pos = 0;
    while (pos < line.size()) {
        if (line[pos] != ' ')
            return false;
        if (pos + 1 == line.size())
            return true; // the space that ends the last entry
        if (!isDoubleByte(line, pos + 1))
            return false;
        const qsizetype reading = pos + 3;
        pos = skipWhile(line, reading, [](unsigned char b) { return b != ' '; });
        if (pos == reading)
            return false;
    }
    return true;
}

// The pinyin index: sections "[syllable]" each with groups "(reading)" and
// the characters read so; line breaks may end a group; a "[" ends the text.
bool isPinyinIndex(QByteArrayView text)
{
    // What lies between two delimiters: at most a few bytes, no line break.
    const auto label = [&text](qsizetype from, char end) -> qsizetype {
        qsizetype pos = from;
        while (pos < text.size() && text[pos] != end && text[pos] != '\r' && text[pos] != '\n' && pos - from <= 16)
            ++pos;
        return pos < text.size() && text[pos] == end && pos > from ? pos + 1 : -1;
    };
    qsizetype pos = 0;
    while (pos < text.size()) {
        if (text[pos] != '[')
            return false;
        if (pos + 1 == text.size() || text.sliced(pos + 1).trimmed().isEmpty())
            return true; // the "[" after the last section
        pos = label(pos + 1, ']');
        if (pos < 0 || pos >= text.size() || text[pos] != '(')
            return false;
        while (pos < text.size() && text[pos] == '(') {
            pos = label(pos + 1, ')');
            if (pos < 0)
                return false;
            while (pos < text.size() && text[pos] != '(' && text[pos] != '[') {
                if (text[pos] == '\r' || text[pos] == '\n')
                    ++pos;
                else if (isDoubleByte(text, pos))
                    pos += 2;
                else
                    return false;
            }
        }
    }
    return true;
}

bool isLineOf(int n, QByteArrayView line)
{
    switch (n) {
    case 1: // [label部] and the stroke groups
        return line.startsWith('[') && line.indexOf(gbk::encode(u"部]")) > 1;
    case 2: return isCodeEntries(line, isDigit);
    case 3:
    case 4: // word~answers
        return line.indexOf('~') > 0;
    case 5: return isCodeEntries(line, isLetter);
    case 7: return isReadingEntries(line);
    case 8: return isCountEntries(line);
    default: return true;
    }
}

} // namespace

QString listFormProblem(int n, QByteArrayView text)
{
    if (const qsizetype good = wellFormedLength(text); good < text.size())
        return QStringLiteral("not GBK text at byte %1").arg(good);
    if (n == 6)
        return isPinyinIndex(text) ? QString() : QStringLiteral("not a run of pinyin sections");
    qsizetype start = 0;
    for (int number = 1; start < text.size(); ++number) {
        qsizetype end = text.indexOf("\r\n", start);
        if (end < 0)
            end = text.size();
        const QByteArrayView line = text.sliced(start, end - start);
        if (!line.isEmpty() && !isLineOf(n, line))
            return QStringLiteral("line %1 is not an entry of the list").arg(number);
        start = end + 2;
    }
    return {};
}

} // namespace mirulan
