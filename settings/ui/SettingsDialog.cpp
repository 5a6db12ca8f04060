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
    guarded([this] { m_logic.FormCreate(); });
    showForm();
    // Only what the user does to the list changes the server to store.
    const auto serverEdited = [this](auto &&...) {
        // What was typed instead of picked has no index.
        const int index = sjdz->currentIndex();
        m_logic.form.server = index >= 0 && sjdz->currentText() == sjdz->itemText(index) ? index : -1;
    };
    connect(sjdz, &QComboBox::currentIndexChanged, this, serverEdited);
    connect(sjdz, &QComboBox::editTextChanged, this, serverEdited);
}

void SettingsDialog::buildControls()
{
    setBackground(lookupBackground(windowTitle(), {}).copy(QRect(QPoint(0, 0), kDialogSize)));
    QFont controlFont(QStringLiteral("宋体"));
    controlFont.setPixelSize(13);
    setFont(controlFont);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->setGeometry(12, 40, kDialogSize.width() - 24, 286);

    // 界面设置
    auto *look = new QWidget;
    auto *fontGroup = new QGroupBox(QStringLiteral("解释文本字体、大小、颜色"), look);
    fontGroup->setObjectName(QStringLiteral("GroupBox2"));
    fontGroup->setGeometry(8, 8, 396, 140);
    caption(fontGroup, QStringLiteral("字体"), QRect(12, 24, 36, 22));
    js_font = valueLabel(fontGroup, "js_font", QRect(50, 24, 110, 22));
    caption(fontGroup, QStringLiteral("字号"), QRect(12, 54, 36, 22));
    js_size = valueLabel(fontGroup, "js_size", QRect(50, 54, 110, 22));
    caption(fontGroup, QStringLiteral("颜色"), QRect(12, 84, 36, 22));
    js_color = valueLabel(fontGroup, "js_color", QRect(50, 84, 110, 22));
    sample = valueLabel(fontGroup, "sample", QRect(176, 20, 206, 80));
    sample->setText(QStringLiteral("字典"));
    sample->setAlignment(Qt::AlignCenter);
    sz = new QPushButton(QStringLiteral("设置"), fontGroup);
    sz->setObjectName(QStringLiteral("sz"));
    sz->setGeometry(176, 106, 96, 26);
    defaut = new QPushButton(QStringLiteral("默认"), fontGroup);
    defaut->setObjectName(QStringLiteral("defaut"));
    defaut->setGeometry(286, 106, 96, 26);
    for (QLabel *clickable : {sample, js_font, js_size, js_color})
        clickable->installEventFilter(this);
    auto *otherGroup = new QGroupBox(QStringLiteral("其他"), look);
    otherGroup->setObjectName(QStringLiteral("GroupBox3"));
    otherGroup->setGeometry(8, 156, 396, 80);
    rwl = new QCheckBox(QStringLiteral("任务栏在主界面之前"), otherGroup);
    rwl->setObjectName(QStringLiteral("rwl"));
    rwl->setGeometry(12, 22, 370, 22);
    shuoming = new QCheckBox(QStringLiteral("主界面中显示关于升级版本的说明"), otherGroup);
    shuoming->setObjectName(QStringLiteral("shuoming"));
    shuoming->setGeometry(12, 48, 370, 22);
    pages->addTab(look, QStringLiteral("界面设置"));

    // 文本朗读
    auto *speech = new QWidget;
    caption(speech, QStringLiteral("语音选择："), QRect(12, 16, 80, 24));
    TntComboBox1 = new QComboBox(speech);
    TntComboBox1->setObjectName(QStringLiteral("TntComboBox1"));
    TntComboBox1->setGeometry(96, 16, 300, 24);
    caption(speech, QStringLiteral("朗读速度："), QRect(12, 56, 80, 24));
    TntTrackBar2 = new QSlider(Qt::Horizontal, speech);
    TntTrackBar2->setObjectName(QStringLiteral("TntTrackBar2"));
    TntTrackBar2->setRange(0, 10);
    TntTrackBar2->setGeometry(96, 56, 300, 24);
    caption(speech, QStringLiteral("音量大小："), QRect(12, 96, 80, 24));
    TntTrackBar1 = new QSlider(Qt::Horizontal, speech);
    TntTrackBar1->setObjectName(QStringLiteral("TntTrackBar1"));
    TntTrackBar1->setRange(0, 100);
    TntTrackBar1->setGeometry(96, 96, 300, 24);
    caption(speech, QStringLiteral("朗读文本："), QRect(12, 136, 80, 24));
    TntEdit1 = new QLineEdit(speech);
    TntEdit1->setObjectName(QStringLiteral("TntEdit1"));
    TntEdit1->setGeometry(96, 136, 300, 24);
    TntSpeedButton1 = new QPushButton(QStringLiteral("测试"), speech);
    TntSpeedButton1->setObjectName(QStringLiteral("TntSpeedButton1"));
    TntSpeedButton1->setGeometry(300, 176, 96, 26);
    pages->addTab(speech, QStringLiteral("文本朗读"));

    // 在线升级
    auto *update = new QWidget;
    TntRadioButton1 = new QRadioButton(QStringLiteral("自动升级（运行时自动检测最新版本）"), update);
    TntRadioButton1->setObjectName(QStringLiteral("TntRadioButton1"));
    TntRadioButton1->setGeometry(12, 16, 380, 22);
    TntRadioButton2 = new QRadioButton(QStringLiteral("手动升级"), update);
    TntRadioButton2->setObjectName(QStringLiteral("TntRadioButton2"));
    TntRadioButton2->setGeometry(12, 44, 380, 22);
    caption(update, QStringLiteral("升级服务器"), QRect(12, 84, 80, 24));
    sjdz = new QComboBox(update);
    sjdz->setObjectName(QStringLiteral("sjdz"));
    sjdz->setEditable(true);
    sjdz->setInsertPolicy(QComboBox::NoInsert);
    sjdz->addItems({QString::fromUtf8(build::update_server_0), QString::fromUtf8(build::update_server_1),
                    QString::fromUtf8(build::update_server_2)});
    sjdz->setGeometry(96, 84, 300, 24);
    pages->addTab(update, QStringLiteral("在线升级"));
    pages->setCurrentIndex(0);

    TntSpeedButton2 = new QPushButton(QStringLiteral("关闭"), this);
    TntSpeedButton2->setObjectName(QStringLiteral("TntSpeedButton2"));
    TntSpeedButton2->setGeometry(kDialogSize.width() - 108, kDialogSize.height() - 44, 96, 28);

    connect(sz, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { szClick(); }));
    connect(defaut, &QPushButton::clicked, this, guardedSlot([this](auto &&...) {
                m_logic.defautClick();
                showFont();
            }));
    connect(rwl, &QCheckBox::toggled, this, [this](bool on) { m_logic.form.taskbarVisible = on; });
    connect(shuoming, &QCheckBox::toggled, this, [this](bool on) { m_logic.form.readmeShown = on; });
    connect(TntTrackBar2, &QSlider::valueChanged, this, guardedSlot([this](int v) { m_logic.setRate(v); }));
    connect(TntTrackBar1, &QSlider::valueChanged, this, guardedSlot([this](int v) { m_logic.setVolume(v); }));
    connect(TntEdit1, &QLineEdit::textChanged, this, [this](const QString &text) { m_logic.form.testText = text; });
    connect(TntSpeedButton1, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { m_logic.TntSpeedButton1Click(); }));
    connect(TntRadioButton1, &QRadioButton::toggled, this, [this](bool on) {
        m_logic.setAutomaticUpdate(on);
        sjdz->setEnabled(m_logic.form.serverListEnabled);
    });
    connect(TntSpeedButton2, &QPushButton::clicked, this, guardedSlot([this](auto &&...) { TntSpeedButton2Click(); }));
}

void SettingsDialog::showForm()
{
    const SettingsForm &f = m_logic.form;
    (f.automaticUpdate ? TntRadioButton1 : TntRadioButton2)->setChecked(true);
    sjdz->setEnabled(f.serverListEnabled);
    sjdz->setCurrentIndex(f.server);
    rwl->setChecked(f.taskbarVisible);
    shuoming->setChecked(f.readmeShown);
    TntComboBox1->addItems(f.voices);
    TntComboBox1->setCurrentIndex(f.voice);
    TntComboBox1->setEnabled(f.voiceListEnabled);
    const QSignalBlocker speed(TntTrackBar2), volume(TntTrackBar1);
    TntTrackBar2->setValue(f.rate);
    TntTrackBar1->setValue(f.volume);
    TntEdit1->setText(f.testText);
    showFont();
}

void SettingsDialog::showFont()
{
    const SettingsForm &f = m_logic.form;
    js_font->setText(f.fontName);
    js_size->setText(f.fontSize);
    QPalette p = js_color->palette();
    p.setColor(QPalette::Window, toQColor(f.fontColor));
    js_color->setPalette(p);
    QFont font(f.fontName);
    bool numeric = false;
    const int size = f.fontSize.toInt(&numeric);
    font.setPointSize(numeric && size > 0 ? size : 12);
    sample->setFont(font);
    QPalette s = sample->palette();
    s.setColor(QPalette::WindowText, toQColor(f.fontColor));
    sample->setPalette(s);
}

void SettingsDialog::szClick()
{
    // The chooser lists installed families only: a configured name that is
    // none (宋体 is served by a substitute) opens on the face that draws it.
    const QFont current = sample->font();
    const QString shown = QFontDatabase::hasFamily(m_logic.form.fontName) ? m_logic.form.fontName
                                                                          : QFontInfo(current).family();
    const std::optional<FontChoice> chosen = chooseFont(this, {shown, current.pointSize(), m_logic.form.fontColor});
    if (!chosen)
        return;
    m_logic.fontChosen(shown, chosen->name, chosen->pointSize, chosen->color);
    showFont();
}

void SettingsDialog::TntSpeedButton2Click()
{
    m_logic.store();
    close();
}

bool SettingsDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && (watched == sample || watched == js_font || watched == js_size || watched == js_color)) {
        guarded([this] { szClick(); });
        return true;
    }
    return LookupFrame::eventFilter(watched, event);
}

void addSettingsWindows(WindowDirectory &directory, const LauncherEffects &effects)
{
    directory.add(WindowClass::Settings, [effects] { return new SettingsDialog(effects); });
}

} // namespace mirulan::ui
