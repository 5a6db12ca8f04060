// The help-file reading path on the dictionary's side: what the help reader
// hands back (its path list, a #SYSTEM object, the contents page) comes from
// a file that may be damaged in any way.
#include "HelpContents.h"
#include "HelpEngine.h"
#include "HelpReaderAnswers.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList paths = mirulan::parseHelpReaderList(bytes);
    mirulan::HelpFile file(QStringLiteral("libchm.so.1"), QStringLiteral("/nonexistent/help.chm"), paths);
    for (const QString &path : paths)
        if (!file.contains(path))
            __builtin_trap(); // every listed path is in the file
    for (int code = 0; code < 4; ++code)
        (void)mirulan::helpSystemEntry(bytes, code);
    for (const mirulan::HelpContentsEntry &entry : mirulan::parseHelpContents(QString::fromUtf8(bytes)))
        if (entry.depth < 0)
            __builtin_trap();
    (void)mirulan::HelpAddress::parse(QString::fromUtf8(bytes));
    return 0;
}
