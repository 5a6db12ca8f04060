#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace mirulan {

// The settings dialog's own voice, used only to try speed and volume out.
class TestVoice {
public:
    struct Installed {
        QString language; // the engine's language code ("cmn" for Mandarin)
        QString description; // what the voice list shows
    };

    virtual ~TestVoice() = default;
    // The engine's installed voices, in the engine's order.
    virtual QList<Installed> voices() = 0;
    virtual void selectVoice(const Installed &voice) = 0;
    virtual void setRate(int rate) = 0; // 0 … 10
    virtual void setVolume(int volume) = 0; // 0 … 100
    // Returns at once; the engine speaks in the background.
    virtual void speak(const QString &text) = 0;
};

// espeak-ng by default; tests install a factory of fakes (empty restores the default).
using TestVoiceFactory = std::function<std::unique_ptr<TestVoice>()>;
void setTestVoiceFactory(TestVoiceFactory factory);
std::unique_ptr<TestVoice> createTestVoice();

// The Mandarin voice the dialog looks for.
inline const QString kMandarinLanguage = QStringLiteral("cmn");

} // namespace mirulan
