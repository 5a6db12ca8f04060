/*
 * Hands out the program's HTTP clients, from an installed factory or else as Http, and decodes
 * reply bodies from GBK.
 */
#include "HttpClient.h"

#include "Gbk.h"
#include "Http.h"

namespace mirulan {

namespace {
HttpClientFactory g_factory;
}

QString HttpClient::get(const QUrl &url)
{
    return gbk::decode(getBytes(url));
}

std::unique_ptr<HttpClient> makeHttpClient(std::chrono::milliseconds readTimeLimit)
{
    // An empty std::function tests false.
    if (g_factory)
        return g_factory(readTimeLimit);
    return std::make_unique<Http>(readTimeLimit);
}

HttpClientFactory setHttpClientFactory(HttpClientFactory factory)
{
    return std::exchange(g_factory, std::move(factory));
}

} // namespace mirulan
