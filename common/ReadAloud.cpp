/*
 * Speaks a pane's saved entry and keeps the button caption in step with the voice. A press first
 * cuts off whatever is being spoken, then either goes idle or speaks the entry anew, depending on
 * the caption, which is the only record of the state here. The voice's end signal and stop() both
 * bring the caption back to idle.
 */
#include "ReadAloud.h"

#include "AppError.h"

namespace mirulan {

ReadAloudConfig readAloudConfig(PaneKind kind)
{
    switch (kind) {
    case PaneKind::Word: return {kind, 6, false};
    case PaneKind::Idiom: return {kind, 0, false};
    case PaneKind::Character: return {kind, 9, true};
    }
    return {kind, 0, false};
}

QString speechText(const QString &entryText, const QString &inputText, int circledNumbers)
{
    QString text = entryText;
    // The input goes in before the numbers are replaced, so a circled number in the input becomes
    // a digit too.
    text.replace(QStringLiteral("～"), inputText);
    for (int i = 0; i < circledNumbers; ++i)
        text.replace(QChar(0x2460 + i), QString::number(i + 1)); // ① = U+2460
    return kMandarinMarkup + text;
}

ReadAloud::ReadAloud(PaneKind kind, std::unique_ptr<Voice> voice, std::function<QString()> inputText, QObject *parent)
    : QObject(parent), m_config(readAloudConfig(kind)), m_voice(std::move(voice)), m_inputText(std::move(inputText))
{
    connect(m_voice.get(), &Voice::endStream, this, &ReadAloud::SpVoice1EndStream);
}

ReadAloud::~ReadAloud() = default;

void ReadAloud::connectAtCreation()
{
    if (m_config.rateBeforeEachPress)
        m_voice->setRate(m_rate);
    else
        m_voice->connectEngine();
}

void ReadAloud::press()
{
    m_voice->disconnectEngine();
    if (m_config.rateBeforeEachPress) {
        try {
            m_voice->setRate(m_rate);
        } catch (const AppError &) {
            // The speech has just been stopped: the button must not go on saying "停止".
            setCaption(kReadCaption);
            throw;
        }
    }
    // The caption still says speaking, so this press was a request to stop, which the disconnect
    // above has already met.
    if (m_caption != kReadCaption) {
        setCaption(kReadCaption);
        return;
    }
    const QString input = m_inputText ? m_inputText() : QString();
    m_voice->speak(speechText(savedEntryText(m_config.kind), input, m_config.circledNumbers));
    // Set only after speak() returns, so an exception from it leaves the button idle.
    setCaption(kStopCaption);
}

void ReadAloud::stop()
{
    m_voice->disconnectEngine();
    setCaption(kReadCaption);
}

QColor ReadAloud::captionColor() const
{
    return isSpeaking() ? QColor(Qt::red) : QColor(Qt::black);
}

void ReadAloud::SpVoice1EndStream()
{
    setCaption(kReadCaption);
}

void ReadAloud::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    Q_EMIT captionChanged();
}

} // namespace mirulan
