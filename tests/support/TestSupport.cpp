#include "TestSupport.h"

#include "DatabaseWriter.h"
#include "Gbk.h"
#include "ListFile.h"
#include "ProgramDir.h"

#include <QDir>

namespace mirulan::test {

RecordingMessages::RecordingMessages() : m_previous(setMessageSink(this))
{
}

RecordingMessages::~RecordingMessages()
{
    setMessageSink(m_previous);
}

MessageAnswer RecordingMessages::show(const Message &message)
{
    messages.append(message);
    return answer;
}

ProgramDirFixture::ProgramDirFixture()
{
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    setProgramDir(m_dir.path());
}

ProgramDirFixture::~ProgramDirFixture()
{
    setProgramDir(QString());
}

QString ProgramDirFixture::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

void ProgramDirFixture::writeList(int n, const QString &plainText) const
{
    writeListGbk(n, gbk::encode(plainText));
}

void ProgramDirFixture::writeListGbk(int n, const QByteArray &plainGbk) const
{
    // List 7 has a key of its own; the other lists share one.
    data::writeListFile(listFilePath(n), plainGbk, n == 7 ? pinyinTableKey() : listKey());
}

} // namespace mirulan::test
