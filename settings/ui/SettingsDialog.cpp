/*
 * Lays out the pages of the settings dialog at fixed pixel positions and keeps them in step with
 * the form held in m_logic. The constructor builds and connects the widgets, loads the form,
 * copies it into the widgets and only then starts listening to the server list. After that, user
 * actions reach the form through the connected slots, and showFont copies font changes back to the
 * labels. The close button has m_logic store the form before the window goes.
 */
#include "SettingsDialog.h"

#include "Artwork.h"
#include "Colors.h"
#include "FontChooser.h"
#include "Guard.h"
#include "WindowDirectory.h"
#include "buildsettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

namespace mirulan::ui {

namespace {

// The frame, the background, the tabs and the close button are all measured from this size. The
// tabs end at 40 + 286 = 326 and the button starts at 380 - 44 = 336, so a lower height soon makes
// them overlap.
const QSize kDialogSize(440, 380);

QLabel *caption(QWidget *parent, const QString &text, const QRect &where)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(where);
    return label;
}

QLabel *valueLabel(QWidget *parent, const char *name, const QRect &where)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(where);
    // A label paints no background of its own by default. Without this, neither the white nor the
    // colour that showFont gives fontColorLabel would be seen.
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, Qt::white);
    label->setPalette(p);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

SettingsDialog::SettingsDialog(LauncherEffects effects, QWidget *parent)
    : LookupFrame({QStringLiteral("设置"), QString(), kDialogSize}, parent),
      m_logic(SettingsFile::program(), createTestVoice(), std::move(effects))
{
    setObjectName(QStringLiteral("SettingsDialog"));
    buildControls();
    // What fails while loading is reported; the dialog opens with the rest as designed.
    guarded([this] { m_logic.load(); });
    showForm();
    // Only what the user does to the list changes the server to store.
    const auto serverEdited = [this](auto &&...) {
        // What was typed instead of picked has no index.
        const int index = updateServerChoice->currentIndex();
        // The index alone is not enough, because typing leaves the last pick in place. With item 1
        // picked and one letter added, currentIndex is still 1 but the text differs from item 1,
        // so the form gets -1.
        m_logic.form.server
            = index >= 0 && updateServerChoice->currentText() == updateServerChoice->itemText(index) ? index : -1;
    };
    // A pick changes the index while typing may change only the text, so both signals are needed.
    connect(updateServerChoice, &QComboBox::currentIndexChanged, this, serverEdited);
    connect(updateServerChoice, &QComboBox::editTextChanged, this, serverEdited);
}

void SettingsDialog::buildControls()
{
    setBackground(lookupBackground(windowTitle(), {}).copy(QRect(QPoint(0, 0), kDialogSize)));
    QFont controlFont(QStringLiteral("宋体"));
    // The size is in pixels because the controls have fixed pixel geometry; a point size would
    // grow with the screen's resolution and overrun them.
    controlFont.setPixelSize(13);
    setFont(controlFont);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->setGeometry(12, 40, kDialogSize.width() - 24, 286);

    // 界面设置
    auto *look = new QWidget;
    auto *fontGroup = new QGroupBox(QStringLiteral("解释文本字体、大小、颜色"), look);
    fontGroup->setObjectName(QStringLiteral("fontGroup"));
    fontGroup->setGeometry(8, 8, 396, 140);
    caption(fontGroup, QStringLiteral("字体"), QRect(12, 24, 36, 22));
    fontNameLabel = valueLabel(fontGroup, "fontNameLabel", QRect(50, 24, 110, 22));
    caption(fontGroup, QStringLiteral("字号"), QRect(12, 54, 36, 22));
    fontSizeLabel = valueLabel(fontGroup, "fontSizeLabel", QRect(50, 54, 110, 22));
    caption(fontGroup, QStringLiteral("颜色"), QRect(12, 84, 36, 22));
    fontColorLabel = valueLabel(fontGroup, "fontColorLabel", QRect(50, 84, 110, 22));
    sample = valueLabel(fontGroup, "sample", QRect(176, 20, 206, 80));
    sample->setText(QStringLiteral("字典"));
    sample->setAlignment(Qt::AlignCenter);
    chooseFontButton = new QPushButton(QStringLiteral("设置"), fontGroup);
    chooseFontButton->setObjectName(QStringLiteral("chooseFontButton"));
    chooseFontButton->setGeometry(176, 106, 96, 26);
    defaultFontButton = new QPushButton(QStringLiteral("默认"), fontGroup);
    defaultFontButton->setObjectName(QStringLiteral("defaultFontButton"));
    defaultFontButton->setGeometry(286, 106, 96, 26);
    // Labels have no clicked signal, so eventFilter turns a click on one of these into a press of
    // the font button.
    for (QLabel *clickable : {sample, fontNameLabel, fontSizeLabel, fontColorLabel})
        clickable->installEventFilter(this);
    auto *otherGroup = new QGroupBox(QStringLiteral("其他"), look);
    otherGroup->setObjectName(QStringLiteral("otherGroup"));
    otherGroup->setGeometry(8, 151, 396, 96);
    taskbarFirstCheck = new QCheckBox(QStringLiteral("任务栏在主界面之前"), otherGroup);
    taskbarFirstCheck->setObjectName(QStringLiteral("taskbarFirstCheck"));
    taskbarFirstCheck->setGeometry(12, 20, 370, 22);
    readmeShownCheck = new QCheckBox(QStringLiteral("主界面中显示关于升级版本的说明"), otherGroup);
    readmeShownCheck->setObjectName(QStringLiteral("readmeShownCheck"));
    readmeShownCheck->setGeometry(12, 44, 370, 22);
    wordOrderCheck = new QCheckBox(QStringLiteral("词语列表中常用的词排在前面"), otherGroup);
    wordOrderCheck->setObjectName(QStringLiteral("wordOrderCheck"));
    wordOrderCheck->setGeometry(12, 68, 370, 22);
    // The page was made without a parent; addTab hands it to the tab widget, which owns it from
    // here on.
    pages->addTab(look, QStringLiteral("界面设置"));

    // 文本朗读
    auto *speech = new QWidget;
    caption(speech, QStringLiteral("语音选择："), QRect(12, 16, 80, 24));
    voiceChoice = new QComboBox(speech);
    voiceChoice->setObjectName(QStringLiteral("voiceChoice"));
    voiceChoice->setGeometry(96, 16, 300, 24);
    caption(speech, QStringLiteral("朗读速度："), QRect(12, 56, 80, 24));
    rateSlider = new QSlider(Qt::Horizontal, speech);
    rateSlider->setObjectName(QStringLiteral("rateSlider"));
    rateSlider->setRange(0, 10);
    rateSlider->setGeometry(96, 56, 300, 24);
    caption(speech, QStringLiteral("音量大小："), QRect(12, 96, 80, 24));
    volumeSlider = new QSlider(Qt::Horizontal, speech);
    volumeSlider->setObjectName(QStringLiteral("volumeSlider"));
    // Must be set before showForm: a slider's default range ends at 99 and would cut a volume of
    // 100.
    volumeSlider->setRange(0, 100);
    volumeSlider->setGeometry(96, 96, 300, 24);
    caption(speech, QStringLiteral("朗读文本："), QRect(12, 136, 80, 24));
    testTextEdit = new QLineEdit(speech);
    testTextEdit->setObjectName(QStringLiteral("testTextEdit"));
    testTextEdit->setGeometry(96, 136, 300, 24);
    testVoiceButton = new QPushButton(QStringLiteral("测试"), speech);
    testVoiceButton->setObjectName(QStringLiteral("testVoiceButton"));
    testVoiceButton->setGeometry(300, 176, 96, 26);
    pages->addTab(speech, QStringLiteral("文本朗读"));

    // 在线升级
    auto *update = new QWidget;
    automaticUpdateButton = new QRadioButton(QStringLiteral("自动升级（运行时自动检测最新版本）"), update);
    automaticUpdateButton->setObjectName(QStringLiteral("automaticUpdateButton"));
    automaticUpdateButton->setGeometry(12, 16, 380, 22);
    manualUpdateButton = new QRadioButton(QStringLiteral("手动升级"), update);
    manualUpdateButton->setObjectName(QStringLiteral("manualUpdateButton"));
    manualUpdateButton->setGeometry(12, 44, 380, 22);
    caption(update, QStringLiteral("升级服务器"), QRect(12, 84, 80, 24));
    updateServerChoice = new QComboBox(update);
    updateServerChoice->setObjectName(QStringLiteral("updateServerChoice"));
    updateServerChoice->setEditable(true);
    // Keeps the list at the three build servers, so an index always means the same one. With the
    // default policy, Return would append typed text as item 3 and serverEdited would report 3
    // instead of -1.
    updateServerChoice->setInsertPolicy(QComboBox::NoInsert);
    updateServerChoice->addItems({QString::fromUtf8(build::update_server_0), QString::fromUtf8(build::update_server_1),
        QString::fromUtf8(build::update_server_2)});
    updateServerChoice->setGeometry(96, 84, 300, 24);
    pages->addTab(update, QStringLiteral("在线升级"));
    pages->setCurrentIndex(0);

    closeDialogButton = new QPushButton(QStringLiteral("关闭"), this);
    closeDialogButton->setObjectName(QStringLiteral("closeDialogButton"));
    closeDialogButton->setGeometry(kDialogSize.width() - 108, kDialogSize.height() - 44, 96, 28);

    connect(chooseFontButton, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { onChooseFontClicked(); }));
    // The labels do not follow the form by themselves, so showFont has to run after the logic has
    // changed it.
    connect(defaultFontButton, &QPushButton::clicked, this, guardedSlot([this](auto &&...) {
        m_logic.restoreDefaultFont();
        showFont();
    }));
    connect(taskbarFirstCheck, &QCheckBox::toggled, this, [this](bool on) { m_logic.form.taskbarVisible = on; });
    connect(readmeShownCheck, &QCheckBox::toggled, this, [this](bool on) { m_logic.form.readmeShown = on; });
    connect(wordOrderCheck, &QCheckBox::toggled, this, [this](bool on) { m_logic.form.wordsCommonestFirst = on; });
    connect(rateSlider, &QSlider::valueChanged, this, guardedSlot([this](int v) { m_logic.setRate(v); }));
    connect(volumeSlider, &QSlider::valueChanged, this, guardedSlot([this](int v) { m_logic.setVolume(v); }));
    connect(testTextEdit, &QLineEdit::textChanged, this, [this](const QString &text) { m_logic.form.testText = text; });
    connect(testVoiceButton, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { m_logic.speakTestText(); }));
    // Listening to one button is enough: the two exclude each other as siblings, so choosing
    // manual arrives here as on = false. The enabled state is read after the call so that it
    // reflects the new mode.
    connect(automaticUpdateButton, &QRadioButton::toggled, this, [this](bool on) {
        m_logic.setAutomaticUpdate(on);
        updateServerChoice->setEnabled(m_logic.form.serverListEnabled);
    });
    connect(
        closeDialogButton, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { onCloseDialogClicked(); }));
}

// Copies the loaded form into the widgets. It is meant to run once, since addItems would list the
// voices a second time. The form is read while check box and radio button slots write to it, but
// those slots write back the value just shown.
void SettingsDialog::showForm()
{
    const SettingsForm &f = m_logic.form;
    (f.automaticUpdate ? automaticUpdateButton : manualUpdateButton)->setChecked(true);
    // Needed for the manual case: the automatic button was never checked, so its toggled slot does
    // not run and would not set this.
    updateServerChoice->setEnabled(f.serverListEnabled);
    // Adding the items already picked the first one; an index of -1 clears that again and leaves
    // the box empty.
    updateServerChoice->setCurrentIndex(f.server);
    taskbarFirstCheck->setChecked(f.taskbarVisible);
    readmeShownCheck->setChecked(f.readmeShown);
    wordOrderCheck->setChecked(f.wordsCommonestFirst);
    voiceChoice->addItems(f.voices);
    voiceChoice->setCurrentIndex(f.voice);
    voiceChoice->setEnabled(f.voiceListEnabled);
    // Showing loaded values must not count as the user moving a slider, which would call setRate
    // and setVolume. The blockers last until the function ends.
    const QSignalBlocker speed(rateSlider), volume(volumeSlider);
    rateSlider->setValue(f.rate);
    volumeSlider->setValue(f.volume);
    testTextEdit->setText(f.testText);
    showFont();
}

// The colour label shows the colour as its background, the sample as its text. The font put on the
// sample is also what onChooseFontClicked later reads as the current one.
void SettingsDialog::showFont()
{
    const SettingsForm &f = m_logic.form;
    fontNameLabel->setText(f.fontName);
    fontSizeLabel->setText(f.fontSize);
    QPalette p = fontColorLabel->palette();
    p.setColor(QPalette::Window, toQColor(f.fontColor));
    fontColorLabel->setPalette(p);
    QFont font(f.fontName);
    bool numeric = false;
    const int size = f.fontSize.toInt(&numeric);
    // The size is kept as text and QFont accepts only sizes above zero: "16" gives 16, while an
    // empty text, "0" or a word gives 12.
    font.setPointSize(numeric && size > 0 ? size : 12);
    sample->setFont(font);
    QPalette s = sample->palette();
    s.setColor(QPalette::WindowText, toQColor(f.fontColor));
    sample->setPalette(s);
}

void SettingsDialog::onChooseFontClicked()
{
    // The chooser lists installed families only: a configured name that is
    // none (宋体 is served by a substitute) opens on the face that draws it.
    const QFont current = sample->font();
    const QString shown
        = QFontDatabase::hasFamily(m_logic.form.fontName) ? m_logic.form.fontName : QFontInfo(current).family();
    const std::optional<FontChoice> chosen = chooseFont(this, {shown, current.pointSize(), m_logic.form.fontColor});
    if (!chosen)
        return;
    // The preset name goes along because it can differ from the form's. If the configured font is
    // not installed and the user changes only the colour, the chooser returns the substitute's
    // name, and only shown reveals that it was not newly picked.
    m_logic.fontChosen(shown, chosen->name, chosen->pointSize, chosen->color);
    showFont();
}

void SettingsDialog::onCloseDialogClicked()
{
    // Storing comes first so that an exception skips close() and leaves the dialog open with the
    // user's input.
    m_logic.store();
    close();
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested before the cast, as only mouse events may be read as QMouseEvent. Acting
    // on the release matches how a button clicks.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && (watched == sample || watched == fontNameLabel || watched == fontSizeLabel || watched == fontColorLabel)) {
        // Qt calls the filter directly, so errors are caught here as guardedSlot does for the
        // button.
        guarded([this] { onChooseFontClicked(); });
        return true;
    }
    return LookupFrame::eventFilter(watched, event);
}

void addSettingsWindows(WindowDirectory &directory, const LauncherEffects &effects)
{
    // The directory keeps this function beyond the call, so effects is captured by copy and not by
    // reference.
    directory.add(WindowClass::Settings, [effects] { return new SettingsDialog(effects); });
}

} // namespace mirulan::ui
