/*
 * Checks how option.ini is read, written and replaced through SettingsFile, and how the typed
 * readers above it turn stored text into integers and colors. Tests that touch the file first make
 * a ProgramDirFixture and then ask SettingsFile::program(), which finds the file in the current
 * program directory. Several keep a QFile open on the old file across a write, because only a
 * replaced file leaves that reader its old text. The mode and kill tests call POSIX functions
 * directly.
 */
#include "AppError.h"
#include "Gbk.h"
#include "Preferences.h"
#include "ProgramDir.h"
#include "SettingsFile.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QDateTime>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QTest>

using namespace mirulan;

// Both types are columns of the data tables, which carry values through Qt's metatype system. The
// macro has to stand outside any namespace, hence the full names.
Q_DECLARE_METATYPE(mirulan::Preference)
Q_DECLARE_METATYPE(mirulan::PreferenceReader)

class TestSettingsFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultsWithoutFile_data();
    void defaultsWithoutFile();
    void preferenceNamesMatchTheFile();
    void namesIgnoreCaseAndValuesAreTrimmed();
    void writeKeepsOtherLinesAndStoresGbk();
    void writeIsImmediateAndAtomic();
    void writeKeepsTheOtherLinesByteForByte();
    void writeKeepsTheMode_data();
    void writeKeepsTheMode();
    void severalValuesInOneReplacement();
    void unconvertibleValueIsItsDefault_data();
    void unconvertibleValueIsItsDefault();
    void unwritableDirectoryNamesThePath();
    void staleTemporariesAreRemoved();
    void killedWriterLeavesTheFileWhole();
    void eraseSection();
    void colorsBothWays_data();
    void colorsBothWays();
    void strictConversion_data();
    void strictConversion();
};

// Without option.ini: 宋体 12 point black, rate 0, volume 100, read-me shown,
// the launcher covers the taskbar, the update check runs against server 1;
// the updater reads version 4.2 and no automatic mode.
void TestSettingsFile::defaultsWithoutFile_data()
{
    QTest::addColumn<Preference>("preference");
    QTest::addColumn<PreferenceReader>("reader");
    QTest::addColumn<QString>("expected");
    const auto dictionary = PreferenceReader::Dictionary;
    const auto updater = PreferenceReader::Updater;
    QTest::newRow("font name") << preference::fontName << dictionary << "宋体";
    QTest::newRow("font size") << preference::fontSize << dictionary << "12";
    // The text is compared with its case: the default is spelt in lower case, while colorToText
    // writes clBlack. textToColor takes either.
    QTest::newRow("font color") << preference::fontColor << dictionary << "clblack";
    QTest::newRow("rate") << preference::ttsRate << dictionary << "0";
    QTest::newRow("volume") << preference::ttsVolume << dictionary << "100";
    QTest::newRow("hide: covers the taskbar") << preference::optionHide << dictionary << "2";
    QTest::newRow("readme shown") << preference::optionReadme << dictionary << "1";
    QTest::newRow("update at start-up") << preference::updateAuto << dictionary << "1";
    QTest::newRow("update check's server") << preference::updateServer << dictionary << "1";
    // The server is the one preference asked through both readers, because the dictionary and the
    // updater each read it.
    QTest::newRow("updater's server") << preference::updateServer << updater << "1";
    QTest::newRow("updater's version") << preference::version << updater << "4.2";
    QTest::newRow("updater's automatic mode") << preference::autoUpdate << updater << "false";
}

void TestSettingsFile::defaultsWithoutFile()
{
    QFETCH(Preference, preference);
    QFETCH(PreferenceReader, reader);
    test::ProgramDirFixture dir;
    QTEST(readPreference(SettingsFile::program(), preference, reader), "expected");
    // Reading a default must not create the file.
    QVERIFY(!QFile::exists(dir.path() + "option.ini"));
}

// The table's names are those of the file the other program and older
// versions wrote: a file in another case is read through every row.
void TestSettingsFile::preferenceNamesMatchTheFile()
{
    test::ProgramDirFixture dir;
    QFile f(dir.path() + "option.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[FONT]\r\nNAME=a\r\nSIZE=b\r\nCOLOR=c\r\n[TTS]\r\nrate=d\r\nvolume=e\r\n"
            "[Option]\r\nHide=f\r\nReadMe=g\r\n[Update]\r\nAuto=h\r\nUpdateServer=i\r\n"
            "[Version]\r\nVer=j\r\n[AutoUpdate]\r\nAUTO=k\r\n");
    f.close();
    QString values;
    for (const Preference &p : kPreferences)
        values += readPreference(SettingsFile::program(), p, PreferenceReader::Updater);
    // Each key holds its own letter, in the order of kPreferences. A row with a wrong name would
    // give its default in place of the letter, and a changed row order would change the order of
    // the letters, so a new preference needs a line in the text above and a letter here.
    QCOMPARE(values, QString("abcdefghijk"));
}

void TestSettingsFile::namesIgnoreCaseAndValuesAreTrimmed()
{
    test::ProgramDirFixture dir;
    QFile f(dir.path() + "option.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Font]\r\nSize =  14  \r\n[tts]\r\nRate=3\r\n");
    f.close();
    SettingsFile ini = SettingsFile::program();
    QCOMPARE(ini.ReadString("font", "size", "12"), QString("14"));
    QCOMPARE(ini.ReadString("FONT", "SIZE", "12"), QString("14"));
    // Two ways to reach the default: here the section exists without the key, in the next line the
    // section itself is absent.
    QCOMPARE(ini.ReadString("tts", "volume", "100"), QString("100"));
    QCOMPARE(ini.ReadString("update", "auto", "1"), QString("1"));
}

void TestSettingsFile::writeKeepsOtherLinesAndStoresGbk()
{
    test::ProgramDirFixture dir;
    SettingsFile ini = SettingsFile::program();
    ini.WriteString("font", "name", "宋体");
    ini.WriteString("tts", "Rate", "5");
    // Finds [font] in spite of the capitals and adds the key at the end of that section, ahead of
    // the blank line before [tts].
    ini.WriteString("FONT", "size", "20");
    // An existing key keeps its place and its spelling: the line stays "name=" and only the value
    // changes. A new key, such as Rate above, is stored as the caller spelt it.
    ini.WriteString("font", "Name", "黑体");
    QFile f(ini.path());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Compares raw bytes, so the encoding, the CRLF line ends, and the single blank line between
    // sections are all fixed here.
    QCOMPARE(bytes, gbk::encode(u"[font]\r\nname=黑体\r\nsize=20\r\n\r\n[tts]\r\nRate=5\r\n"));
    QCOMPARE(ini.ReadString("font", "name", ""), QString("黑体"));
}

void TestSettingsFile::writeIsImmediateAndAtomic()
{
    test::ProgramDirFixture dir;
    SettingsFile writer = SettingsFile::program();
    writer.WriteString("option", "readme", "2");
    // A second object sees the value at once: nothing is cached.
    QCOMPARE(SettingsFile::program().ReadString("option", "readme", "1"), QString("2"));
    // The file is replaced by rename: a reader holding the old file keeps the old text whole.
    QFile old(writer.path());
    // An open descriptor stays with the file it was opened on, even after a rename puts another
    // one under that name. Read after the second write, it must still give 2; a rewrite in place
    // would show 1.
    QVERIFY(old.open(QIODevice::ReadOnly));
    writer.WriteString("option", "readme", "1");
    QCOMPARE(old.readAll(), QByteArray("[option]\r\nreadme=2\r\n"));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).contains("option.ini"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1); // no temporary left behind
}

// Lines the write does not change come back as they were: comments in bytes
// that are no GBK, the file's own line breaks, a last line without one.
void TestSettingsFile::writeKeepsTheOtherLinesByteForByte()
{
    test::ProgramDirFixture dir;
    const QByteArray comment = "; \xCE\xD2\xB5\xC4 \xFF\x80\x81 \xE4\xB8\xAD utf-8";
    QFile f(dir.path() + "option.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    // A mixed file on purpose: LF in most lines, CRLF after [tts], spaces around one key, and no
    // line break after the last line.
    f.write(comment + "\n[font]\nname=\xBA\xDA\xCC\xE5\n  size = 12 \n[tts]\r\nRate=3");
    f.close();
    SettingsFile ini = SettingsFile::program();
    // The changed line is written afresh, so "  size = 12 " becomes "size=20" without its spaces
    // but with its LF.
    ini.WriteString("font", "size", "20");
    // The last line has no break of its own, so one must be added after "Rate=3" before Volume can
    // follow.
    ini.WriteString("tts", "Volume", "40");
    ini.WriteString("update", "auto", "2");
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Added lines end in LF, even the one under [tts], whose own header keeps its CRLF. The new
    // section is set off by a blank line.
    QCOMPARE(f.readAll(),
        comment + "\n[font]\nname=\xBA\xDA\xCC\xE5\nsize=20\n[tts]\r\nRate=3\nVolume=40\n\n[update]\nauto=2\n");
    QCOMPARE(ini.ReadString("font", "name", ""), QString("黑体"));
}

// A save replaces the file and gives the new one the old one's mode, a
// read-only one included (the user's choice, not the program's).
void TestSettingsFile::writeKeepsTheMode_data()
{
    QTest::addColumn<int>("mode");
    // Saving still works on a read-only file because a rename needs write permission for the
    // directory, not for the file it replaces.
    QTest::newRow("read-only 0444") << 0444;
    QTest::newRow("owner only 0600") << 0600;
    QTest::newRow("group writable 0664") << 0664;
}

void TestSettingsFile::writeKeepsTheMode()
{
    QFETCH(int, mode);
    test::ProgramDirFixture dir;
    SettingsFile ini = SettingsFile::program();
    ini.WriteString("font", "size", "14");
    const QByteArray path = QFile::encodeName(ini.path());
    // The first write has to come before this, since the mode can only be set on a file that
    // exists.
    QCOMPARE(::chmod(path.constData(), mode_t(mode)), 0);
    ini.WriteString("font", "size", "16");
    // Erasing is a second way to save, here for a section the file does not hold; it must leave
    // the mode alone too.
    ini.EraseSection("tts");
    struct stat st { };
    QCOMPARE(::stat(path.constData(), &st), 0);
    // The mask drops the file type from st_mode and keeps the permission, set-id and sticky bits.
    QCOMPARE(int(st.st_mode & 07777), mode);
    QCOMPARE(ini.ReadString("font", "size", ""), QString("16"));
}

// Values stored together replace the file once: a reader holding the old
// file sees none of them, the new file holds all.
void TestSettingsFile::severalValuesInOneReplacement()
{
    test::ProgramDirFixture dir;
    SettingsFile ini = SettingsFile::program();
    ini.WriteString("font", "size", "12");
    QFile old(ini.path());
    QVERIFY(old.open(QIODevice::ReadOnly));
    // The last entry belongs to [font] although a [tts] entry stands before it: each value goes to
    // its own section, not to the one written last.
    ini.WriteStrings({{"font", "size", "20"}, {"tts", "Rate", "3"}, {"font", "name", "黑体"}});
    QCOMPARE(old.readAll(), QByteArray("[font]\r\nsize=12\r\n"));
    QFile now(ini.path());
    QVERIFY(now.open(QIODevice::ReadOnly));
    QCOMPARE(now.readAll(), gbk::encode(u"[font]\r\nsize=20\r\nname=黑体\r\n\r\n[tts]\r\nRate=3\r\n"));
}

// A value that does not convert is its key's default, for every reader, and
// the other keys read as stored.
void TestSettingsFile::unconvertibleValueIsItsDefault_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<Preference>("preference");
    QTest::addColumn<PreferenceReader>("reader");
    QTest::addColumn<quint32>("expected");
    // The user's file, with one line changed.
    const auto file = [](const QByteArray &from, const QByteArray &to) {
        // Built anew on each call, so one row's change never reaches another. The text to replace
        // must occur here exactly; otherwise the row would silently test the unchanged file.
        QByteArray ini
            = "[update]\r\nupdateserver=2\r\n[tts]\r\nRate=3\r\nVolume=50\r\n[font]\r\nname=\xBA\xDA\xCC\xE5\r\n"
              "size=20\r\ncolor=clRed\r\n";
        return ini.replace(from, to);
    };
    const auto dictionary = PreferenceReader::Dictionary;
    const auto updater = PreferenceReader::Updater;
    QTest::newRow("server: update check")
        << file("updateserver=2", "updateserver=x") << preference::updateServer << dictionary << 1u;
    QTest::newRow("server: updater") << file("updateserver=2", "updateserver=x") << preference::updateServer << updater
                                     << 1u;
    QTest::newRow("size") << file("size=20", "size=abc") << preference::fontSize << dictionary << 12u;
    // One more than the largest 32-bit int, 2147483647. It must count as unconvertible and give
    // 12, not wrap to a negative size.
    QTest::newRow("size past int") << file("size=20", "size=2147483648") << preference::fontSize << dictionary << 12u;
    QTest::newRow("rate") << file("Rate=3", "Rate=fast") << preference::ttsRate << dictionary << 0u;
    // A key that is present with nothing after the equals sign is treated as unconvertible, not as
    // 0.
    QTest::newRow("volume empty") << file("Volume=50", "Volume=") << preference::ttsVolume << dictionary << 100u;
    // The default color is black, so the expected value is 0.
    QTest::newRow("colour") << file("clRed", "purpleish") << preference::fontColor << dictionary << 0u;
    QTest::newRow("others as stored: rate") << file("size=20", "size=abc") << preference::ttsRate << dictionary << 3u;
    // Red sits in the low byte, so clRed reads as 0xFF while the broken size beside it changes
    // nothing.
    QTest::newRow("others as stored: colour")
        << file("size=20", "size=abc") << preference::fontColor << dictionary << 0xFFu;
    QTest::newRow("others as stored: size") << file("clRed", "purpleish") << preference::fontSize << dictionary << 20u;
}

void TestSettingsFile::unconvertibleValueIsItsDefault()
{
    QFETCH(QByteArray, ini);
    QFETCH(Preference, preference);
    QFETCH(PreferenceReader, reader);
    QFETCH(quint32, expected);
    test::ProgramDirFixture dir;
    QFile f(dir.path() + "option.ini");
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(ini);
    f.close();
    const SettingsFile file = SettingsFile::program();
    quint32 read = 0;
    const QString error = test::errorOf([&] {
        // The key picks the typed reader. The cast brings both results to one type, so a single
        // expected column serves sizes, rates and colors; no row expects a negative number.
        read = preference.key == u"color" ? readColorPreference(file, preference, reader)
                                          : quint32(readIntPreference(file, preference, reader));
    });
    // An empty text from errorOf means that nothing was thrown: a bad value must be replaced
    // quietly, not reported.
    QCOMPARE(error, QString());
    QCOMPARE(read, expected);
}

// A program directory that cannot take the file: a plain file stands where
// the directory should be, which no user (root included) can write into.
void TestSettingsFile::unwritableDirectoryNamesThePath()
{
    test::ProgramDirFixture fixture;
    QFile blocker(fixture.path() + "blocked");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The slash is part of the program directory's form, since file names are appended to it
    // directly, as in dir.path() + "option.ini".
    const QString dir = blocker.fileName() + "/";
    setProgramDir(dir);
    SettingsFile ini = SettingsFile::program();
    const QString error = test::errorOf([&] { ini.WriteString("font", "size", "14"); });
    const QString eraseError = test::errorOf([&] { ini.EraseSection("font"); });
    // The directory is set for the whole process. It goes back before the comparisons, because a
    // failing QCOMPARE returns from the test at once.
    setProgramDir(fixture.path());
    QCOMPARE(error, QString("不能保存设置文件“%1option.ini”：程序目录不存在。").arg(dir));
    // Erasing reports the same failure as writing, even though there is no font section to erase.
    QCOMPARE(eraseError, error);
}

// A writer killed half-way leaves its temporary file; the next write removes
// it once it is clearly nobody's, and leaves everything else alone.
void TestSettingsFile::staleTemporariesAreRemoved()
{
    test::ProgramDirFixture dir;
    const QDir d(dir.path());
    // Makes a file whose modification time lies the given number of seconds in the past, so 3600
    // means last written an hour ago. Returns false when the file cannot be opened or its time
    // cannot be set.
    const auto make = [&d](const QString &name, int ageSeconds) {
        QFile f(d.filePath(name));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QByteArray(4096, 'x'));
        // The bytes must reach the file before its time is set. Left in the buffer, they would be
        // written on closing and make the file look new again.
        f.flush();
        return f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    };
    QVERIFY(make("option.ini.saving-Ab12Cd", 3600));
    // Two minutes old and expected to go, while the one made just now stays: the age limit lies
    // somewhere between.
    QVERIFY(make("option.ini.saving-Zz99zz", 120));
    QVERIFY(make("option.ini.saving-Fresh1", 0)); // another writer, just now
    // This file and the next two are old enough but do not carry the prefix "option.ini.saving-",
    // so age alone must not remove them.
    QVERIFY(make("option.ini.bak", 3600));
    QVERIFY(make("option.ini.backup", 3600));
    QVERIFY(make("other.ini.saving-Ab12Cd", 3600));
    SettingsFile ini = SettingsFile::program();
    QFile::setPermissions(ini.path(), QFile::ReadOwner | QFile::WriteOwner); // kept across writes
    ini.WriteString("font", "size", "14");
    QStringList left = d.entryList(QDir::Files);
    // Sorts by character code, which fixes the order for the comparison: "backup" comes before
    // "bak" because c precedes k.
    left.sort();
    QCOMPARE(left,
        QStringList({"option.ini", "option.ini.backup", "option.ini.bak", "option.ini.saving-Fresh1",
            "other.ini.saving-Ab12Cd"}));
    QCOMPARE(ini.ReadString("font", "size", "12"), QString("14"));
}

// Killing a writer at any moment leaves either the old or the new file whole.
void TestSettingsFile::killedWriterLeavesTheFileWhole()
{
    test::ProgramDirFixture dir;
    SettingsFile ini = SettingsFile::program();
    // A long value makes each replacement write more, which gives the kill a better chance to land
    // in the middle of one.
    ini.WriteString("font", "name", QString(20000, QChar(0x5B8B)));
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        if (child == 0) {
            // The child writes without end and never returns into the test framework; only the
            // SIGKILL ends it.
            for (int i = 0;; ++i)
                SettingsFile::program().WriteString("font", "size", QString::number(i));
        }
        // The wait grows from 5 to 24 milliseconds over the rounds, so the kills hit different
        // moments of a write.
        QTest::qSleep(5 + round);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child changes only the size, so the name written before the loop must survive every
        // round. A lost or emptied file would give length 0 here.
        QCOMPARE(ini.ReadString("font", "name", "").size(), 2047); // values are read up to 2047 characters
    }
}

void TestSettingsFile::eraseSection()
{
    test::ProgramDirFixture dir;
    SettingsFile ini = SettingsFile::program();
    ini.WriteString("version", "ver", "4.1");
    ini.WriteString("autoupdate", "auto", "true");
    ini.WriteString("update", "updateserver", "2");
    // The erased section stands between the two others, and its name ends in that of [update].
    // Only a match of the whole name, ignoring case, leaves both neighbours in place.
    ini.EraseSection("AutoUpdate");
    QCOMPARE(ini.ReadString("autoupdate", "auto", "false"), QString("false"));
    QCOMPARE(ini.ReadString("version", "ver", ""), QString("4.1"));
    QCOMPARE(ini.ReadString("update", "updateserver", ""), QString("2"));
}

void TestSettingsFile::colorsBothWays_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("black") << 0x000000u << "clBlack";
    QTest::newRow("red") << 0x0000FFu << "clRed";
    // The bytes run blue, green, red from high to low: 0x800000 is half-bright blue, and 0x0000FF
    // above is full red.
    QTest::newRow("navy") << 0x800000u << "clNavy";
    QTest::newRow("money green") << 0xC0DCC0u << "clMoneyGreen";
    QTest::newRow("sky blue") << 0xF0CAA6u << "clSkyBlue";
    QTest::newRow("cream") << 0xF0FBFFu << "clCream";
    QTest::newRow("med gray") << 0xA4A0A0u << "clMedGray";
    // A color without a name is written as a dollar sign and eight hex digits, leading zeros
    // included.
    QTest::newRow("unnamed") << 0x00123456u << "$00123456";
}

void TestSettingsFile::colorsBothWays()
{
    QFETCH(quint32, value);
    QFETCH(QString, text);
    QCOMPARE(colorToText(value), text);
    QCOMPARE(textToColor(text), value);
    // Names are read in any case, which the lower-case default "clblack" depends on.
    QCOMPARE(textToColor(text.toLower()), value);
}

void TestSettingsFile::strictConversion_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "12" << true << 12;
    QTest::newRow("negative") << "-3" << true << -3;
    // The dollar sign marks hexadecimal: 1 * 16 + 15 = 31.
    QTest::newRow("hex") << "$1F" << true << 31;
    // From here on the value column is only a filler, since these texts must throw before there is
    // a result to compare.
    QTest::newRow("word") << "big" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("trailing text") << "12pt" << false << 0;
    QTest::newRow("fraction") << "1.5" << false << 0;
}

void TestSettingsFile::strictConversion()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    try {
        QCOMPARE(strictToInt(text), value);
        // Needed besides the comparison: a conversion that wrongly returned 0 for "big" would
        // match the filler value, and only this line would notice.
        QVERIFY(valid);
    } catch (const AppError &e) {
        // The reverse case: a text marked valid must not end up here. The message quotes the text
        // as given, so the empty one reads '' in it.
        QVERIFY(!valid);
        QCOMPARE(e.message(), QString("'%1' is not a valid integer value").arg(text));
    }
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
