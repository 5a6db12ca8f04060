#pragma once

#include "TranslationForm.h"

#include <memory>

namespace mirulan {

class HttpClient;

// The translation form's HTTP client: the program's client without a read
// time limit, as the service may take its time.  A request waits in an event
// loop of its own, so the window stays responsive and can be closed
// meanwhile; cancel() ends the request under way.
class TranslationHttpClient : public TranslationHttp {
public:
    TranslationHttpClient();
    ~TranslationHttpClient() override;

    QByteArray post(const QUrl &url, const QByteArray &body, const QByteArray &contentType) override;
    QByteArray get(const QUrl &url) override;
    QString location() const override;
    void cancel() override;

private:
    std::unique_ptr<HttpClient> m_client;
};

} // namespace mirulan
