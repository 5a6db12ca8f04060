#include "FontChooser.h"
#include "Preferences.h"
#include "SettingsDialog.h"
#include "SettingsDialogLogic.h"
#include "SettingsFile.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace mirulan;
using mirulan::ui::Toption;

namespace {

// Records what the dialog asks of its voice.
class FakeTestVoice : public TestVoice {
public:
    explicit FakeTestVoice(QList<Installed> installed, QStringList *log) : m_installed(std::move(installed)), m_log(log) {}
    QList<Installed> voices() override { return m_installed; }
    void selectVoice(const Installed &voice) override { *m_log << "voice " + voice.language; }
    void setRate(int rate) override { *m_log << "rate " + QString::number(rate); }
    void setVolume(int volume) override { *m_log << "volume " + QString::number(volume); }
    void speak(const QString &text) override { *m_log << "speak " + text; }

private:
    QList<Installed> m_installed;
    QStringList *m_log;
};

const QList<TestVoice::Installed> kVoices = {{"en", "English"}, {"cmn", "Chinese (Mandarin)"}, {"yue", "Chinese (Cantonese)"}};

struct DialogFixture {
    explicit DialogFixture(QList<TestVoice::Installed> installed = kVoices)
    {
        setTestVoiceFactory([this, installed] { return std::make_unique<FakeTestVoice>(installed, &voiceLog); });
    }
    ~DialogFixture()
    {
        setTestVoiceFactory({});
        ui::setFontChooser({});
    }
    QString iniPath() const { return dir.path() + "option.ini"; }
    void store(const QString &section, const QString &key, const QString &value)
    {
        SettingsFile(iniPath()).WriteString(section, key, value);
    }
    QString stored(const Preference &p) const
    {
        return SettingsFile(iniPath()).ReadString(p.section.toString(), p.key.toString(), QStringLiteral("<none>"));
    }
    std::unique_ptr<Toption> open()
    {
        return std::make_unique<Toption>(LauncherEffects{[this](bool whole) { effects << (whole ? "whole screen" : "work area"); },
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
    void closeUntouchedRewritesEveryKey();
    void valuesShownAsStored();
    void manualUpdateGreysTheServers();
    void rateIsClamped();
    void defaultFont();
    void fontChoice();
    void unconvertibleValueIsItsDefault_data();
    void unconvertibleValueIsItsDefault();
    void frameCloseWritesNothing();
    void launcherChangesAtOnce();
    void missingMandarinVoiceWarns();
    void failedWriteLeavesTheRestUnwritten();
};

void TestSettingsDialog::closeUntouchedRewritesEveryKey()
{
    DialogFixture f;
    auto dialog = f.open();
    QCOMPARE(dialog->pages->currentIndex(), 0);
    QCOMPARE(dialog->pages->tabText(0), QString("界面设置"));
    dialog->TntSpeedButton2->click();
    QVERIFY(f.messages.messages.isEmpty());
    QCOMPARE(f.stored(preference::updateAuto), QString("1"));
    QCOMPARE(f.stored(preference::updateServer), QString("0"));
    QCOMPARE(f.stored(preference::optionHide), QString("1"));
    QCOMPARE(f.stored(preference::optionReadme), QString("1"));
    QCOMPARE(f.stored(preference::ttsRate), QString("0"));
    QCOMPARE(f.stored(preference::ttsVolume), QString("100"));
    QCOMPARE(f.stored(preference::fontName), QString("宋体"));
    QCOMPARE(f.stored(preference::fontSize), QString("12"));
    QCOMPARE(f.stored(preference::fontColor), QString("clBlack"));
    QVERIFY(dialog->isHidden());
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
    QCOMPARE(dialog->sjdz->currentIndex(), 2);
    QVERIFY(!dialog->rwl->isChecked());
    QVERIFY(dialog->shuoming->isChecked());
    QCOMPARE(dialog->TntTrackBar1->value(), 40);
    QCOMPARE(dialog->js_font->text(), QString("黑体"));
    QCOMPARE(dialog->js_size->text(), QString("16"));
    QCOMPARE(dialog->sample->font().pointSize(), 16);
    QCOMPARE(dialog->js_color->palette().color(QPalette::Window), QColor(Qt::red));
    // The Mandarin voice is chosen and the list only informs; the slider changes reached the voice.
    QCOMPARE(dialog->TntComboBox1->currentText(), QString("Chinese (Mandarin)"));
    QVERIFY(!dialog->TntComboBox1->isEnabled());
    QCOMPARE(f.voiceLog, (QStringList{"rate 0", "volume 40", "voice cmn"}));
    dialog->TntTrackBar2->setValue(3);
    dialog->TntEdit1->setText("你好");
    dialog->TntSpeedButton1->click();
    QCOMPARE(f.voiceLog.mid(3), (QStringList{"rate 3", "speak 你好"}));
}

void TestSettingsDialog::manualUpdateGreysTheServers()
{
    DialogFixture f;
    auto dialog = f.open();
    QVERIFY(dialog->sjdz->isEnabled());
    dialog->TntRadioButton2->click();
    QVERIFY(!dialog->sjdz->isEnabled());
    dialog->TntRadioButton1->click();
    QVERIFY(dialog->sjdz->isEnabled());
    dialog->TntRadioButton2->click();
    dialog->TntSpeedButton2->click();
    QCOMPARE(f.stored(preference::updateAuto), QString("2"));
    auto again = f.open();
    QVERIFY(again->TntRadioButton2->isChecked());
    QVERIFY(!again->sjdz->isEnabled());
}

void TestSettingsDialog::rateIsClamped()
{
    DialogFixture f;
    f.store("tts", "Rate", "15");
    f.store("tts", "Volume", "-5");
    auto dialog = f.open();
    QCOMPARE(dialog->TntTrackBar2->value(), 10);
    QCOMPARE(dialog->TntTrackBar1->value(), 0);
    dialog->TntSpeedButton2->click();
    QCOMPARE(f.stored(preference::ttsRate), QString("10"));
    QCOMPARE(f.stored(preference::ttsVolume), QString("0"));
}

void TestSettingsDialog::defaultFont()
{
    DialogFixture f;
    f.store("font", "name", "黑体");
    f.store("font", "size", "20");
    f.store("font", "color", "$000000FF");
    auto dialog = f.open();
    dialog->defaut->click();
    QCOMPARE(dialog->js_font->text(), QString("宋体"));
    QCOMPARE(dialog->js_size->text(), QString("12"));
    dialog->TntSpeedButton2->click();
    QCOMPARE(f.stored(preference::fontName), QString("宋体"));
    QCOMPARE(f.stored(preference::fontSize), QString("12"));
    QCOMPARE(f.stored(preference::fontColor), QString("clBlack"));
}

void TestSettingsDialog::fontChoice()
{
    DialogFixture f;
    std::optional<ui::FontChoice> answer;
    QList<ui::FontChoice> presets;
    ui::setFontChooser([&](QWidget *, const ui::FontChoice &preset) {
        presets << preset;
        return answer;
    });
    auto dialog = f.open();
    dialog->sz->click(); // cancelled
    QCOMPARE(presets.size(), 1);
    QCOMPARE(presets[0].pointSize, 12);
    QCOMPARE(dialog->js_font->text(), QString("宋体"));
    QCOMPARE(dialog->js_size->text(), QString("12"));

    answer = ui::FontChoice{"黑体", 18, 0x0000FF};
    QTest::mouseClick(dialog->sample, Qt::LeftButton); // the sample opens the chooser too
    QCOMPARE(presets.size(), 2);
    QCOMPARE(dialog->js_font->text(), QString("黑体"));
    QCOMPARE(dialog->js_size->text(), QString("18"));
    dialog->TntSpeedButton2->click();
    QCOMPARE(f.stored(preference::fontName), QString("黑体"));
    QCOMPARE(f.stored(preference::fontSize), QString("18"));
    QCOMPARE(f.stored(preference::fontColor), QString("clRed"));
}

void TestSettingsDialog::unconvertibleValueIsItsDefault_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("server");
    QTest::addColumn<QString>("size");
    QTest::newRow("server") << "updateserver" << 0 << "20";
    QTest::newRow("size") << "size" << 2 << "12";
}

// A value that does not convert is its default alone, with no box; the
// values read after it are those stored.
void TestSettingsDialog::unconvertibleValueIsItsDefault()
{
    QFETCH(QString, key);
    DialogFixture f;
    f.store("update", "updateserver", "2");
    f.store("tts", "Rate", "3");
    f.store("font", "size", "20");
    f.store("font", "color", "clRed");
    f.store(key == "size" ? "font" : "update", key, "abc");
    auto dialog = f.open();
    QCOMPARE(f.messages.messages, QList<Message>());
    QTEST(dialog->sjdz->currentIndex(), "server");
    QTEST(dialog->js_size->text(), "size");
    QCOMPARE(dialog->TntTrackBar2->value(), 3);
    QVERIFY(dialog->TntComboBox1->count() > 0);
    QCOMPARE(dialog->js_color->palette().color(QPalette::Window), QColor(Qt::red));
}

void TestSettingsDialog::frameCloseWritesNothing()
{
    DialogFixture f;
    auto dialog = f.open();
    dialog->rwl->setChecked(false);
    dialog->closeButton()->click();
    QVERIFY(!QFile::exists(f.iniPath()));
    QVERIFY(f.effects.isEmpty());
}

void TestSettingsDialog::launcherChangesAtOnce()
{
    DialogFixture f;
    auto dialog = f.open();
    dialog->rwl->setChecked(false);
    dialog->shuoming->setChecked(false);
    dialog->TntSpeedButton2->click();
    QCOMPARE(f.effects, (QStringList{"whole screen", "readme hidden"}));
    QCOMPARE(f.stored(preference::optionHide), QString("2"));
    QCOMPARE(f.stored(preference::optionReadme), QString("2"));
    auto again = f.open();
    again->rwl->setChecked(true);
    again->shuoming->setChecked(true);
    again->TntSpeedButton2->click();
    QCOMPARE(f.effects.mid(2), (QStringList{"work area", "readme shown"}));
}

void TestSettingsDialog::missingMandarinVoiceWarns()
{
    DialogFixture f(QList<TestVoice::Installed>{{"en", "English"}});
    auto dialog = f.open();
    QCOMPARE(f.messages.messages,
             QList<Message>({{"系统无法找到中文语音支持库(TTS),请重新安装,否则将无法朗读文本!", "错误", MessageIcon::Error}}));
    QVERIFY(!dialog->TntComboBox1->isEnabled());
    QCOMPARE(dialog->TntComboBox1->currentText(), QString("English"));
}

void TestSettingsDialog::failedWriteLeavesTheRestUnwritten()
{
    DialogFixture f;
    const QString moved = f.dir.path() + "written.ini";
    // Between the update keys and option/hide the launcher is told; there the
    // settings file turns unwritable (a directory stands in its place).
    auto dialog = std::make_unique<Toption>(LauncherEffects{[&](bool) {
                                                                QVERIFY(QFile::rename(f.iniPath(), moved));
                                                                QVERIFY(QDir().mkdir(f.iniPath()));
                                                            },
                                                            {}});
    dialog->show();
    dialog->TntSpeedButton2->click();
    QCOMPARE(f.messages.messages.size(), 1);
    QCOMPARE(f.messages.messages[0].text, QString("Unable to write to %1").arg(QDir::toNativeSeparators(f.iniPath())));
    QVERIFY(dialog->isVisible());
    SettingsFile written(moved);
    QCOMPARE(written.ReadString("update", "auto", "<none>"), QString("1"));
    QCOMPARE(written.ReadString("update", "updateserver", "<none>"), QString("0"));
    QCOMPARE(written.ReadString("option", "hide", "<none>"), QString("<none>"));
    QCOMPARE(written.ReadString("font", "name", "<none>"), QString("<none>"));
    QDir().rmdir(f.iniPath());
}

QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
