/*
 * Forwards the translation form's requests to an owned HTTP client made without a read time limit;
 * the content type comes as Latin-1 bytes and is turned into a QString for it.
 */
#include "TranslationHttpClient.h"

#include "HttpClient.h"

namespace mirulan {

TranslationHttpClient::TranslationHttpClient() : m_client(makeHttpClient(kHttpNoTimeLimit))
{
}

TranslationHttpClient::~TranslationHttpClient() = default;

QByteArray TranslationHttpClient::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType)
{
    return m_client->post(url, body, QString::fromLatin1(contentType));
}

QByteArray TranslationHttpClient::get(const QUrl &url)
{
    return m_client->getBytes(url);
}

QString TranslationHttpClient::location() const
{
    return m_client->location();
}

void TranslationHttpClient::cancel()
{
    m_client->cancel();
}

} // namespace mirulan
