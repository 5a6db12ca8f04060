/*
 * Drives the settings dialog through its real widgets and compares the settings file, often byte
 * for byte, with what the user changed. DialogFixture supplies a program directory for option.ini,
 * a fake voice, and recorders for messages and launcher effects. A typical test writes the file,
 * opens the dialog, works the controls, clicks closeDialogButton and then reads the file again.
 * The kill test leaves out the widgets and runs SettingsDialogLogic in a child process. The
 * fixture has to outlive its dialogs, because their callbacks write into its lists.
 */
#include "FontChooser.h"
#include "Gbk.h"
#include "Preferences.h"
#include "SettingsDialog.h"
#include "SettingsDialogLogic.h"
#include "SettingsFile.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace mirulan;
using mirulan::ui::SettingsDialog;

namespace {

// Records what the dialog asks of its voice.
class FakeTestVoice : public TestVoice {
public:
    // The log is borrowed, not owned: it has to outlive the voice. The fixture's voiceLog does, as
    // the tests declare the fixture before the dialog.
    explicit FakeTestVoice(QList<Installed> installed, QStringList *log) : m_installed(std::move(installed)), m_log(log)
    {
    }
    QList<Installed> voices() override { return m_installed; }
    // Logs the language code and not the description, so "voice cmn" proves which entry was
    // picked.
    void selectVoice(const Installed &voice) override { *m_log << "voice " + voice.language; }
    void setRate(int rate) override { *m_log << "rate " + QString::number(rate); }
    void setVolume(int volume) override { *m_log << "volume " + QString::number(volume); }
    void speak(const QString &text) override { *m_log << "speak " + text; }

private:
    QList<Installed> m_installed;
    QStringList *m_log;
};

// Mandarin stands second, so a dialog that simply took the first voice would be noticed.
const QList<TestVoice::Installed> kVoices
    = {{"en", "English"}, {"cmn", "Chinese (Mandarin)"}, {"yue", "Chinese (Cantonese)"}};

struct DialogFixture {
    explicit DialogFixture(QList<TestVoice::Installed> installed = kVoices)
    {
        // The list is captured by value, but the log through this, so the fixture must stay at one
        // address while the factory is set.
        setTestVoiceFactory([this, installed] { return std::make_unique<FakeTestVoice>(installed, &voiceLog); });
    }
    ~DialogFixture()
    {
        // Both hooks are global and hold references into the fixture or the test's locals. Left in
        // place, they would dangle in the next test.
        setTestVoiceFactory({});
        ui::setFontChooser({});
    }
    QString iniPath() const { return dir.path() + "option.ini"; }
    void store(const QString &section, const QString &key, const QString &value)
    {
        // A SettingsFile made for this one call, so no object stays open beside the one the dialog
        // uses.
        SettingsFile(iniPath()).WriteString(section, key, value);
    }
    QString stored(const Preference &p) const
    {
        // The fallback tells a key that is absent from one that is stored with an empty value.
        return SettingsFile(iniPath()).ReadString(p.section.toString(), p.key.toString(), QStringLiteral("<none>"));
    }
    std::unique_ptr<SettingsDialog> open()
    {
        // The first callback gets true for the whole screen, which is the taskbar box unchecked;
        // the second gets true when the readme is to be shown. The texts land in effects in the
        // order of the calls.
        return std::make_unique<SettingsDialog>(
            LauncherEffects{[this](bool whole) { effects << (whole ? "whole screen" : "work area"); },
                [this](bool shown) { effects << (shown ? "readme shown" : "readme hidden"); }});
    }

    test::ProgramDirFixture dir;
    test::RecordingMessages messages;
    QStringList voiceLog;
    QStringList effects;
};

} // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void untouchedCloseWritesNothing_data();
    void untouchedCloseWritesNothing();
    void controlsShowTheStateInForce_data();
    void controlsShowTheStateInForce();
    void closeStoresOnlyWhatChanged();
    void valuesShownAsStored();
    void manualUpdateGreysTheServers();
    void rateIsClamped();
    void defaultFont();
    void fontChoice();
    void fontChooserOpensOnTheFaceInUse_data();
    void fontChooserOpensOnTheFaceInUse();
    void frameCloseWritesNothing();
    void launcherChangesAtOnce();
    void missingMandarinVoiceWarns();
    void failedWriteStoresNothing();
    void killDuringCloseStoresAllOrNothing();
    void wordOrder_data();
    void wordOrder();
};

// The user's file: every key set, a comment in bytes that are no GBK.
const QByteArray kUserFile
    = "; \xFF\x80 mine\r\n[update]\r\nauto=1\r\nupdateserver=2\r\n[option]\r\nreadme=1\r\n"
      "[tts]\r\nRate=3\r\nVolume=50\r\n[font]\r\nname=\xBA\xDA\xCC\xE5\r\nsize=20\r\ncolor=clRed\r\n";

// Takes its bytes by value, so kUserFile itself stays as it is. Every occurrence of from is
// replaced, and a text that does not occur changes nothing, so from has to match the file exactly
// and once.
QByteArray replaced(QByteArray bytes, const QByteArray &from, const QByteArray &to)
{
    return bytes.replace(from, to);
}

// A failing check in here returns from this helper only; the test is marked as failed but runs on.
// The file is flushed and closed when f goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The marker keeps a missing file apart from an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

void TestSettingsDialog::untouchedCloseWritesNothing_data()
{
    QTest::addColumn<QByteArray>("ini");
    // Empty bytes mean that no file is written at all, not that an empty one is.
    QTest::newRow("no file") << QByteArray();
    QTest::newRow("the user's file") << kUserFile;
    QTest::newRow("no hide: the launcher covers the screen") << kUserFile;
    QTest::newRow("server no number") << replaced(kUserFile, "updateserver=2", "updateserver=x");
    QTest::newRow("size no number") << replaced(kUserFile, "size=20", "size=abc");
    QTest::newRow("colour no colour") << replaced(kUserFile, "clRed", "reddish");
    QTest::newRow("rate no number") << replaced(kUserFile, "Rate=3", "Rate=");
}

// Opening and closing with "关闭" changes nothing: no box, no byte of the file, not the launcher.
void TestSettingsDialog::untouchedCloseWritesNothing()
{
    QFETCH(QByteArray, ini);
    DialogFixture f;
    if (!ini.isEmpty())
        writeFile(f.iniPath(), ini);
    auto dialog = f.open();
    QCOMPARE(dialog->pages->currentIndex(), 0);
    QCOMPARE(dialog->pages->tabText(0), QString("界面设置"));
    dialog->closeDialogButton->click();
    QCOMPARE(f.messages.messages, QList<Message>());
    QVERIFY(dialog->isHidden());
    // The comparison covers the comment whose bytes are no GBK as well: decoding and encoding the
    // whole file again could alter them.
    QCOMPARE(fileBytes(f.iniPath()), ini.isEmpty() ? QByteArray("<no file>") : ini);
    QCOMPARE(f.effects, QStringList());
}

void TestSettingsDialog::controlsShowTheStateInForce_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("taskbarVisible");
    QTest::addColumn<bool>("readmeShown");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("volume");
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QColor>("color");
    // Without a file the launcher covers the taskbar and the update check uses server 1.
    QTest::newRow("no file") << QByteArray() << false << true << true << 1 << 0 << 100 << "宋体"
                             << "12" << QColor(Qt::black);
    QTest::newRow("the user's file") << kUserFile << false << true << true << 2 << 3 << 50 << "黑体"
                                     << "20" << QColor(Qt::red);
    // kUserFile has no hide key; adding hide=1 is what checks the taskbar box.
    QTest::newRow("hide 1") << replaced(kUserFile, "readme=1", "readme=1\r\nhide=1") << true << true << true << 2 << 3
                            << 50 << "黑体"
                            << "20" << QColor(Qt::red);
    // This replacement also takes the readme key away, so the readme box is checked here by
    // default and not by a stored 1.
    QTest::newRow("hide 3 leaves the taskbar visible")
        << replaced(kUserFile, "readme=1", "hide=3") << true << true << true << 2 << 3 << 50 << "黑体"
        << "20" << QColor(Qt::red);
    // A 0 counts as off for both keys, although the dialog itself writes 2 for off.
    QTest::newRow("readme 0, auto 0") << replaced(replaced(kUserFile, "readme=1", "readme=0"), "auto=1", "auto=0")
                                      << false << false << false << 2 << 3 << 50 << "黑体"
                                      << "20" << QColor(Qt::red);
    // A value that does not convert is its default, the others as stored.
    QTest::newRow("server no number") << replaced(kUserFile, "updateserver=2", "updateserver=x") << false << true
                                      << true << 1 << 3 << 50 << "黑体"
                                      << "20" << QColor(Qt::red);
    QTest::newRow("size no number") << replaced(kUserFile, "size=20", "size=abc") << false << true << true << 2 << 3
                                    << 50 << "黑体"
                                    << "12" << QColor(Qt::red);
    QTest::newRow("colour no colour") << replaced(kUserFile, "clRed", "reddish") << false << true << true << 2 << 3
                                      << 50 << "黑体"
                                      << "20" << QColor(Qt::black);
    QTest::newRow("volume no number") << replaced(kUserFile, "Volume=50", "Volume=loud") << false << true << true << 2
                                      << 3 << 100 << "黑体"
                                      << "20" << QColor(Qt::red);
}

void TestSettingsDialog::controlsShowTheStateInForce()
{
    QFETCH(QByteArray, ini);
    DialogFixture f;
    if (!ini.isEmpty())
        writeFile(f.iniPath(), ini);
    auto dialog = f.open();
    QCOMPARE(f.messages.messages, QList<Message>());
    QTEST(dialog->taskbarFirstCheck->isChecked(), "taskbarVisible");
    QTEST(dialog->readmeShownCheck->isChecked(), "readmeShown");
    QTEST(dialog->automaticUpdateButton->isChecked(), "automatic");
    QTEST(dialog->updateServerChoice->currentIndex(), "server");
    QTEST(dialog->rateSlider->value(), "rate");
    QTEST(dialog->volumeSlider->value(), "volume");
    QTEST(dialog->fontNameLabel->text(), "font");
    QTEST(dialog->fontSizeLabel->text(), "size");
    // The label shows the colour as its background, so the palette is read and not the text.
    QTEST(dialog->fontColorLabel->palette().color(QPalette::Window), "color");
    QFETCH(QString, size);
    // The sample has to follow the number in the label: with size=abc both fall back to 12.
    QCOMPARE(dialog->sample->font().pointSize(), size.toInt());
}

// "关闭" stores what the user changed and leaves every other byte, a value
// that does not convert included.
void TestSettingsDialog::closeStoresOnlyWhatChanged()
{
    DialogFixture f;
    // The size that does not convert is shown as 12, yet abc has to survive the close because the
    // user never touched the font.
    const QByteArray ini = replaced(kUserFile, "size=20", "size=abc");
    writeFile(f.iniPath(), ini);
    auto dialog = f.open();
    dialog->rateSlider->setValue(7);
    dialog->readmeShownCheck->setChecked(false);
    // Turning to another page is no setting: the exact comparison below leaves no room for a trace
    // of it.
    dialog->pages->setCurrentIndex(2);
    dialog->updateServerChoice->setCurrentIndex(0);
    dialog->closeDialogButton->click();
    QCOMPARE(f.messages.messages, QList<Message>());
    // Three values differ from the starting bytes: Rate 3 to 7, readme 1 to 2, as unchecked is
    // stored as 2, and updateserver 2 to 0. The order of the keys, the comment and size=abc stay.
    QCOMPARE(fileBytes(f.iniPath()),
        replaced(
            replaced(replaced(ini, "Rate=3", "Rate=7"), "readme=1", "readme=2"), "updateserver=2", "updateserver=0"));
    // The taskbar box was not changed, so the launcher hears about the readme alone.
    QCOMPARE(f.effects, QStringList{"readme hidden"});
}

void TestSettingsDialog::valuesShownAsStored()
{
    DialogFixture f;
    f.store("update", "updateserver", "2");
    f.store("option", "hide", "2");
    f.store("tts", "Volume", "40");
    f.store("font", "name", "黑体");
    f.store("font", "size", "16");
    f.store("font", "color", "clRed");
    auto dialog = f.open();
    QCOMPARE(dialog->updateServerChoice->currentIndex(), 2);
    QVERIFY(!dialog->taskbarFirstCheck->isChecked());
    // No readme key was stored, so this is the default.
    QVERIFY(dialog->readmeShownCheck->isChecked());
    QCOMPARE(dialog->volumeSlider->value(), 40);
    QCOMPARE(dialog->fontNameLabel->text(), QString("黑体"));
    QCOMPARE(dialog->fontSizeLabel->text(), QString("16"));
    QCOMPARE(dialog->sample->font().pointSize(), 16);
    QCOMPARE(dialog->fontColorLabel->palette().color(QPalette::Window), QColor(Qt::red));
    // The Mandarin voice is chosen and the list only informs; the slider changes reached the voice.
    QCOMPARE(dialog->voiceChoice->currentText(), QString("Chinese (Mandarin)"));
    QVERIFY(!dialog->voiceChoice->isEnabled());
    // Opening sends the values in force to the voice: rate 0 is the default, as no Rate was
    // stored, and 40 comes from the file.
    QCOMPARE(f.voiceLog, (QStringList{"rate 0", "volume 40", "voice cmn"}));
    dialog->rateSlider->setValue(3);
    dialog->testTextEdit->setText("你好");
    dialog->testVoiceButton->click();
    // The first three entries belong to the opening. A moved slider reaches the voice at once,
    // without closing the dialog, and the text is spoken as typed.
    QCOMPARE(f.voiceLog.mid(3), (QStringList{"rate 3", "speak 你好"}));
}

void TestSettingsDialog::manualUpdateGreysTheServers()
{
    DialogFixture f;
    auto dialog = f.open();
    QVERIFY(dialog->updateServerChoice->isEnabled());
    dialog->manualUpdateButton->click();
    QVERIFY(!dialog->updateServerChoice->isEnabled());
    dialog->automaticUpdateButton->click();
    QVERIFY(dialog->updateServerChoice->isEnabled());
    dialog->manualUpdateButton->click();
    dialog->closeDialogButton->click();
    // Manual update is stored as 2, not 0 and not by removing the key.
    QCOMPARE(f.stored(preference::updateAuto), QString("2"));
    auto again = f.open();
    QVERIFY(again->manualUpdateButton->isChecked());
    // No button was clicked in this second dialog, so the greying has to follow from the loaded
    // value as well as from a click.
    QVERIFY(!again->updateServerChoice->isEnabled());
}

void TestSettingsDialog::rateIsClamped()
{
    DialogFixture f;
    f.store("tts", "Rate", "15");
    f.store("tts", "Volume", "-5");
    auto dialog = f.open();
    // The sliders stop at their limits: 15 is shown as 10 and -5 as 0.
    QCOMPARE(dialog->rateSlider->value(), 10);
    QCOMPARE(dialog->volumeSlider->value(), 0);
    // The voice takes 15 as 10 too: nothing to store.
    dialog->closeDialogButton->click();
    QCOMPARE(f.stored(preference::ttsRate), QString("15"));
    QCOMPARE(f.stored(preference::ttsVolume), QString("-5"));
    auto again = f.open();
    // A real change of the rate is stored, while the volume next to it keeps its -5: each key is
    // judged by itself.
    again->rateSlider->setValue(9);
    again->closeDialogButton->click();
    QCOMPARE(f.stored(preference::ttsRate), QString("9"));
    QCOMPARE(f.stored(preference::ttsVolume), QString("-5"));
}

void TestSettingsDialog::defaultFont()
{
    DialogFixture f;
    f.store("font", "name", "黑体");
    f.store("font", "size", "20");
    // A colour may stand in the file as a hexadecimal number with a $ as well as by name.
    f.store("font", "color", "$000000FF");
    auto dialog = f.open();
    // The button changes only what the dialog shows; the file gets the three defaults when the
    // dialog closes. They are written out as values, and the keys are not removed.
    dialog->defaultFontButton->click();
    QCOMPARE(dialog->fontNameLabel->text(), QString("宋体"));
    QCOMPARE(dialog->fontSizeLabel->text(), QString("12"));
    dialog->closeDialogButton->click();
    QCOMPARE(f.stored(preference::fontName), QString("宋体"));
    QCOMPARE(f.stored(preference::fontSize), QString("12"));
    QCOMPARE(f.stored(preference::fontColor), QString("clBlack"));
}

void TestSettingsDialog::fontChoice()
{
    DialogFixture f;
    // An empty answer stands for a cancelled chooser. The lambda holds it by reference, so the
    // assignment further down changes what the second call returns.
    std::optional<ui::FontChoice> answer;
    QList<ui::FontChoice> presets;
    ui::setFontChooser([&](QWidget *, const ui::FontChoice &preset) {
        presets << preset;
        return answer;
    });
    auto dialog = f.open();
    dialog->chooseFontButton->click(); // cancelled
    QCOMPARE(presets.size(), 1);
    // With no file the chooser starts from the default size.
    QCOMPARE(presets[0].pointSize, 12);
    QCOMPARE(dialog->fontNameLabel->text(), QString("宋体"));
    QCOMPARE(dialog->fontSizeLabel->text(), QString("12"));

    // The lowest byte of the colour is red: 0x0000FF is stored as clRed below.
    answer = ui::FontChoice{"黑体", 18, 0x0000FF};
    QTest::mouseClick(dialog->sample, Qt::LeftButton); // the sample opens the chooser too
    QCOMPARE(presets.size(), 2);
    QCOMPARE(dialog->fontNameLabel->text(), QString("黑体"));
    QCOMPARE(dialog->fontSizeLabel->text(), QString("18"));
    dialog->closeDialogButton->click();
    QCOMPARE(f.stored(preference::fontName), QString("黑体"));
    QCOMPARE(f.stored(preference::fontSize), QString("18"));
    QCOMPARE(f.stored(preference::fontColor), QString("clRed"));
}

void TestSettingsDialog::fontChooserOpensOnTheFaceInUse_data()
{
    QTest::addColumn<QString>("configured");
    QTest::addColumn<bool>("installed");
    // 宋体 is no installed family here: a substitute draws it.
    QTest::newRow("宋体, drawn by another face") << "宋体" << false;
    // value(0) gives an empty string when no family is installed; the test checks for that before
    // it goes on.
    QTest::newRow("an installed family") << QFontDatabase::families().value(0) << true;
}

// The chooser opens on the family the panes are drawn in, and a change of
// the size alone keeps the configured name.
void TestSettingsDialog::fontChooserOpensOnTheFaceInUse()
{
    QFETCH(QString, configured);
    QFETCH(bool, installed);
    QVERIFY(!configured.isEmpty());
    // Checks the assumption of the row against this machine: if 宋体 were installed, the first row
    // would no longer test a substitute.
    QCOMPARE(QFontDatabase::families().contains(configured), installed);
    DialogFixture f;
    f.store("font", "name", configured);
    QList<ui::FontChoice> presets;
    ui::setFontChooser([&](QWidget *, const ui::FontChoice &preset) {
        presets << preset;
        // Returns the name and the colour it was offered, so the size is the only thing the user
        // changed.
        return ui::FontChoice{preset.name, 20, preset.color};
    });
    auto dialog = f.open();
    dialog->chooseFontButton->click();
    QCOMPARE(presets.size(), 1);
    // For a family that is not installed, QFontInfo names the one Qt really draws with, and the
    // chooser has to be offered that one.
    QCOMPARE(presets[0].name, installed ? configured : QFontInfo(QFont(configured)).family());
    QVERIFY(QFontDatabase::families().contains(presets[0].name));
    QCOMPARE(presets[0].pointSize, 12);
    // The chooser handed back the substitute's name, but as it equals the preset it is no choice
    // of the user's, and the configured name stays.
    QCOMPARE(dialog->fontNameLabel->text(), configured);
    QCOMPARE(dialog->fontSizeLabel->text(), QString("20"));
    dialog->closeDialogButton->click();
    QCOMPARE(f.stored(preference::fontName), configured);
    QCOMPARE(f.stored(preference::fontSize), QString("20"));
    // The colour came back unchanged and had never been stored, so no key for it may appear.
    QCOMPARE(f.stored(preference::fontColor), QString("<none>"));
}

void TestSettingsDialog::frameCloseWritesNothing()
{
    DialogFixture f;
    auto dialog = f.open();
    dialog->taskbarFirstCheck->setChecked(false);
    // This is the button of the window frame. Unlike closeDialogButton it stores nothing and calls
    // no launcher effect.
    dialog->closeButton()->click();
    QVERIFY(!QFile::exists(f.iniPath()));
    QVERIFY(f.effects.isEmpty());
}

void TestSettingsDialog::launcherChangesAtOnce()
{
    DialogFixture f;
    // Starts with the taskbar box checked, so that unchecking it below is a change.
    f.store("option", "hide", "1");
    auto dialog = f.open();
    dialog->taskbarFirstCheck->setChecked(false);
    dialog->readmeShownCheck->setChecked(false);
    dialog->closeDialogButton->click();
    // The taskbar effect comes before the readme effect, whichever values they carry.
    QCOMPARE(f.effects, (QStringList{"whole screen", "readme hidden"}));
    QCOMPARE(f.stored(preference::optionHide), QString("2"));
    QCOMPARE(f.stored(preference::optionReadme), QString("2"));
    auto again = f.open();
    again->taskbarFirstCheck->setChecked(true);
    again->readmeShownCheck->setChecked(true);
    again->closeDialogButton->click();
    // The first two entries are those of the first dialog. Checking the boxes again gives the
    // opposite effects in the same order.
    QCOMPARE(f.effects.mid(2), (QStringList{"work area", "readme shown"}));
}

void TestSettingsDialog::missingMandarinVoiceWarns()
{
    // Without a cmn entry the dialog has no voice for Chinese text.
    DialogFixture f(QList<TestVoice::Installed>{{"en", "English"}});
    auto dialog = f.open();
    // The message is there as soon as the dialog is open, before any attempt to speak.
    QCOMPARE(f.messages.messages,
        QList<Message>(
            {{"系统无法找到中文语音支持库(TTS),请重新安装,否则将无法朗读文本!", "错误", MessageIcon::Error}}));
    QVERIFY(!dialog->voiceChoice->isEnabled());
    QCOMPARE(dialog->voiceChoice->currentText(), QString("English"));
}

// A settings file that cannot be written: the box names it, the dialog stays
// open, nothing is stored and the launcher stays as it was; a second try works.
void TestSettingsDialog::failedWriteStoresNothing()
{
    DialogFixture f;
    writeFile(f.iniPath(), kUserFile);
    const QString moved = f.dir.path() + "moved.ini";
    auto dialog = f.open();
    // Shown for real, because isVisible() below is false for a window that was never shown.
    dialog->show();
    dialog->taskbarFirstCheck->setChecked(true);
    dialog->rateSlider->setValue(7);
    // A directory under the file's name makes writing fail for any user, which withdrawn write
    // permission would not do for root. The real file is kept aside to be put back.
    QVERIFY(QFile::rename(f.iniPath(), moved));
    QVERIFY(QDir().mkdir(f.iniPath())); // a directory stands in its place
    dialog->closeDialogButton->click();
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].text,
        QString("不能保存设置文件“%1”：一个目录占了设置文件的位置。").arg(QDir::toNativeSeparators(f.iniPath())));
    QVERIFY(dialog->isVisible());
    QCOMPARE(f.effects, QStringList());
    // The directory has to go first: QFile::rename() does not replace something that already has
    // the name.
    QVERIFY(QDir().rmdir(f.iniPath()));
    QVERIFY(QFile::rename(moved, f.iniPath()));
    QCOMPARE(fileBytes(f.iniPath()), kUserFile);
    // The controls were not touched again: the changes of the first try have to be still pending
    // in the dialog.
    dialog->closeDialogButton->click();
    // Still the one message of the first try, so the second close succeeded silently.
    QCOMPARE(f.messages.messages.size(), 1);
    QVERIFY(dialog->isHidden());
    QCOMPARE(f.effects, QStringList{"work area"});
    QCOMPARE(f.stored(preference::optionHide), QString("1"));
    QCOMPARE(f.stored(preference::ttsRate), QString("7"));
}

// Killed at any moment of "关闭", the dialog has stored all its values or none.
void TestSettingsDialog::killDuringCloseStoresAllOrNothing()
{
    DialogFixture f;
    // The two sets differ in every field, so a file holding parts of both matches neither expected
    // string.
    const auto fill = [](SettingsForm &form, bool first) {
        form.automaticUpdate = first;
        form.server = first ? 0 : 2;
        form.taskbarVisible = first;
        form.readmeShown = !first;
        form.rate = first ? 2 : 8;
        form.volume = first ? 20 : 80;
        form.fontName = first ? "黑体" : "楷体";
        form.fontSize = first ? "14" : "28";
        form.fontColor = first ? 0x0000FF : 0x800000;
    };
    const auto logic = [&f] {
        // The logic without its dialog: the child process must not work with the widgets of the
        // forked application.
        auto l = std::make_unique<SettingsDialogLogic>(
            SettingsFile(f.iniPath()), std::make_unique<FakeTestVoice>(kVoices, &f.voiceLog), LauncherEffects{});
        // load() comes before any fill(), so that store() starts from what the file holds.
        l->load();
        return l;
    };
    // Every key stored, so that the file holds the first set whole.
    writeFile(f.iniPath(),
        gbk::encode(u"[update]\r\nauto=1\r\nupdateserver=0\r\n[option]\r\nhide=1\r\nreadme=2\r\n"
                    u"[tts]\r\nRate=2\r\nVolume=20\r\n[font]\r\nname=黑体\r\nsize=14\r\ncolor=clRed\r\n"));
    // The values in the order of the key list below. For the first set: automatic 1, server 0,
    // taskbar visible 1, readme not shown 2, then rate, volume and font.
    const QString firstSet = "1 0 1 2 2 20 黑体 14 clRed";
    const QString secondSet = "2 2 2 1 8 80 楷体 28 clNavy";
    for (int round = 0; round < 20; ++round) {
        // The child gets a copy of the test's memory and never leaves its loop, so it runs neither
        // the rest of the test nor the destructors; only the signal ends it.
        const pid_t child = fork();
        if (child == 0) {
            auto dialog = logic();
            // Begins with the second set because the file starts out with the first: the very
            // first store already has every key to change.
            for (bool first = false;; first = !first) {
                fill(dialog->form, first);
                dialog->store();
            }
        }
        // Waits 5 ms in the first round and 24 ms in the last, so that the signal hits the child
        // at different points of its work.
        QTest::qSleep(5 + round);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for and can no longer write while the values are read. The
        // next round goes on from whichever set was left.
        QStringList values;
        for (const Preference &p : {preference::updateAuto, preference::updateServer, preference::optionHide,
                 preference::optionReadme, preference::ttsRate, preference::ttsVolume, preference::fontName,
                 preference::fontSize, preference::fontColor})
            values << f.stored(p);
        const QString stored = values.join(' ');
        // A mixture such as "1 0 2 1 ..." fails here, and the message shows which keys were mixed.
        QVERIFY2(stored == firstSet || stored == secondSet, qPrintable(stored));
    }
}

void TestSettingsDialog::wordOrder_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("commonestFirst");
    QTest::addColumn<QByteArray>("afterToggle");
    // A missing key counts as commonest first, and the toggle adds it at the end of its section.
    QTest::newRow("no key: commonest first")
        << QByteArray("[option]\r\nreadme=1\r\n") << true << QByteArray("[option]\r\nreadme=1\r\nwordorder=2\r\n");
    QTest::newRow("stored order") << QByteArray("[option]\r\nwordorder=2\r\n") << false
                                  << QByteArray("[option]\r\nwordorder=1\r\n");
    // Section and key are found in any letter case and keep the spelling of the file; only the
    // value is rewritten, from 7 to 2.
    QTest::newRow("another value: commonest first")
        << QByteArray("[Option]\r\nWordOrder=7\r\n") << true << QByteArray("[Option]\r\nWordOrder=2\r\n");
}

// The word lists' order: shown as read, stored when the box changes, through the one settings file.
void TestSettingsDialog::wordOrder()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, commonestFirst);
    QFETCH(QByteArray, afterToggle);
    DialogFixture f;
    writeFile(f.iniPath(), file);
    // The function the word lists ask and the check box of the dialog have to read the same file
    // alike, before the change and after it.
    QCOMPARE(wordListsCommonestFirst(SettingsFile(f.iniPath())), commonestFirst);
    auto dialog = f.open();
    QCOMPARE(dialog->wordOrderCheck->isChecked(), commonestFirst);
    QCOMPARE(dialog->wordOrderCheck->text(), QString("词语列表中常用的词排在前面"));
    dialog->wordOrderCheck->setChecked(!commonestFirst);
    dialog->closeDialogButton->click();
    QCOMPARE(fileBytes(f.iniPath()), afterToggle);
    QCOMPARE(wordListsCommonestFirst(SettingsFile(f.iniPath())), !commonestFirst);
}

// Starts a full QApplication, which the dialogs and the font database need.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
