/*
 * Hands out speech engines from a replaceable factory; an empty std::function tests false, which
 * selects EspeakVoice.
 */
#include "Voice.h"

#include "EspeakVoice.h"

namespace mirulan {

namespace {
VoiceFactory &factory()
{
    static VoiceFactory f;
    return f;
}
} // namespace

void setVoiceFactory(VoiceFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<Voice> createVoice()
{
    if (factory())
        return factory()();
    return std::make_unique<EspeakVoice>();
}

} // namespace mirulan
