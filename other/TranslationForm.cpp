/*
 * Sends a text to an online translation service and cuts the translation out of the page it
 * answers with. translate() checks the choices, encodes the text into a form body, and hands it to
 * fetch(), which posts it and, if the post fails with a Location, gets that address. The page
 * bytes then pass through cutTranslation() and translationText() to become the result. Events are
 * processed during this, so the busy flag keeps out a second request and the cancelled flag tells
 * a wanted stop from a real failure.
 */
#include "TranslationForm.h"

#include "OtherLog.h"

#include "AppError.h"
#include "Gbk.h"
#include "Messages.h"
#include "Platform.h"
#include "buildsettings.h"

#include <QCoreApplication>

namespace mirulan {

namespace {

CodedChoice choice(const char *caption, const char *code)
{
    return {QString::fromUtf8(caption), QString::fromLatin1(code)};
}

// Clears a flag on every way out of a request.
struct BusyScope {
    // Being tied to scope, the flag is also cleared when translate() leaves by an exception;
    // otherwise later calls would be refused as busy.
    explicit BusyScope(bool &flag) : flag(flag) { flag = true; }
    ~BusyScope() { flag = false; }
    bool &flag;
};

} // namespace

const QList<CodedChoice> &translationGlossaries()
{
    static const QList<CodedChoice> glossaries = {
        choice("一般", "gl1"),
        choice("汽车业", "gl2"),
        choice("航空/宇航业", "gl3"),
        choice("化学", "gl4"),
        choice("口语", "gl5"),
        choice("计算机/IT业", "gl6"),
        choice("地球科学", "gl7"),
        choice("经济学", "gl8"),
        choice("电子学", "gl9"),
        choice("食品科学", "gl10"),
        choice("法律", "gl11"),
        choice("生命科学", "gl12"),
        choice("数学", "gl13"),
        choice("机械工程", "gl14"),
        choice("医学", "gl15"),
        choice("冶金学", "gl16"),
        choice("军事", "gl17"),
        choice("海军/海洋", "gl18"),
        choice("摄影/光学", "gl19"),
        choice("物理/原子能", "gl20"),
        choice("政治学", "gl21"),
    };
    return glossaries;
}

// Row numbers matter here: kDefaultSource (2) and kDefaultTarget (1) point at 简体中文 and 英语, so a
// row inserted above them would shift the defaults. The empty code of row 0 is what makes
// translate() ask for a language.
QList<CodedChoice> translationLanguages(bool sourceList)
{
    return {
        choice(sourceList ? "请选择原文语言" : "请选择译文语言", ""),
        choice("英语", "EN"),
        choice("简体中文", "ZH_CN"),
        choice("繁体中文", "ZH_TW"),
        choice("荷兰语", "NL"),
        choice("法语", "FR"),
        choice("德语", "DE"),
        choice("希腊语", "EL"),
        choice("意大利语", "IT"),
        choice("日本语", "JA"),
        choice("韩国语", "KO"),
        choice("葡萄牙语(巴西)", "PT"),
        choice("俄语", "RU"),
        choice("西班牙语", "ES"),
    };
}

QByteArray GetHex(QByteArrayView bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // Each byte becomes exactly three characters, so the buffer is filled completely: "A" (0x41)
    // gives %41 and 0xE4 gives %E4.
    QByteArray out(bytes.size() * 3, Qt::Uninitialized);
    char *p = out.data();
    for (const char c : bytes) {
        // char may be signed; without the cast, 0xE4 would be negative and its shifted value would
        // index before the digits.
        const auto b = static_cast<unsigned char>(c);
        *p++ = '%';
        *p++ = digits[b >> 4];
        *p++ = digits[b & 0x0F];
    }
    return out;
}

// The text must already be percent-encoded, since it is joined as it is and a raw & or = would
// split the fields.
QByteArray translationBody(
    QByteArrayView encodedText, const QString &glossary, const QString &source, const QString &target)
{
    return "wl_url=&wl_text=" + encodedText.toByteArray() + "&wl_glossary=" + glossary.toLatin1()
        + "&wl_srclang=" + source.toLatin1() + "&wl_trglang=" + target.toLatin1() + "&wl_ucp=1";
}

QByteArray cutTranslation(QByteArrayView page)
{
    const qsizetype marker = page.indexOf(QByteArrayView("\"wl_result\""));
    const qsizetype end = page.indexOf(QByteArrayView("</textarea>"));
    if (marker < 0 || end < 0)
        return {};
    // The 125 bytes count from the marker's opening quote: with the marker at 1000, the text
    // starts at 1125, and an end at 1200 gives 75 bytes.
    const qsizetype start = marker + 125;
    if (end <= start)
        return {};
    return page.sliced(start, end - start).toByteArray();
}

QByteArray sourceTextBytes(const QString &text)
{
    QString crlf = text;
    // Existing CR LF pairs are first reduced to LF; otherwise the second step would turn them into
    // CR CR LF. "a\r\nb\nc" ends with CR LF at both breaks.
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    return gbk::decode(gbk::encode(crlf)).toUtf8();
}

QString translationText(QByteArrayView cut)
{
    return gbk::decode(gbk::encode(QString::fromUtf8(cut)));
}

QUrl translationEndpoint(const QString &host)
{
    return QUrl(QStringLiteral("http://") + host + QStringLiteral("/wl/translate"));
}

QString configuredTranslationHost()
{
    const QString fromEnvironment = qEnvironmentVariable("MIRULAN_TRANSLATION_HOST");
    // An environment variable that is set but empty counts as unset and gives way to the build's
    // host.
    return fromEnvironment.isEmpty() ? QString::fromUtf8(build::translation_host) : fromEnvironment;
}

// The client is kept by reference, so it must outlive the form.
TranslationForm::TranslationForm(TranslationHttp &http, QString host)
    : processEvents([] { QCoreApplication::processEvents(); }), m_http(http), m_host(std::move(host))
{
}

std::optional<QString> TranslationForm::translate(const QString &sourceText, const Choices &choices)
{
    // Comes before the checks so that a click handled while a request waits returns quietly,
    // without a message.
    if (m_busy)
        return std::nullopt;
    if (m_host.isEmpty()) {
        showHint(QStringLiteral("没有设置在线翻译服务的地址，无法使用在线多语言翻译功能。"));
        return std::nullopt;
    }
    if (!IsOnline()) {
        showHint(QStringLiteral("使用在线多语言翻译功能需要先连接上网，请检查网络是否畅通!"));
        return std::nullopt;
    }
    // A row outside the list, such as -1 for no selection, gives an empty code. For a language
    // that leads to the hint below; an empty glossary is sent as an empty field.
    const auto codeAt = [](const QList<CodedChoice> &list, int row) {
        return row >= 0 && row < list.size() ? list[row].code : QString();
    };
    const QString glossary = codeAt(translationGlossaries(), choices.glossary);
    const QString source = codeAt(translationLanguages(true), choices.source);
    const QString target = codeAt(translationLanguages(false), choices.target);
    if (source.isEmpty()) {
        showHint(QStringLiteral("请选择原文语言！"));
        return std::nullopt;
    }
    if (target.isEmpty()) {
        showHint(QStringLiteral("请选择译文语言！"));
        return std::nullopt;
    }
    if (source == target) {
        showFailure(QStringLiteral("原文语言和译文语言不能相同！"));
        return std::nullopt;
    }

    const QByteArray body = translationBody(GetHex(sourceTextBytes(sourceText)), glossary, source, target);
    BusyScope busy(m_busy);
    // Reset for each request, so an earlier cancel does not silence this one's failure.
    m_cancelled = false;
    try {
        // A page without a translation gives an empty string, which is still a result, unlike
        // nullopt.
        return translationText(cutTranslation(fetch(body)));
    } catch (const AppError &e) {
        // Whatever the error says, after a cancel it is taken as the wanted end, neither logged
        // nor passed on.
        if (m_cancelled)
            return std::nullopt;
        qCWarning(lcOther).noquote() << "Translation from" << m_host << "failed:" << e.message();
        throw;
    }
}

QByteArray TranslationForm::fetch(const QByteArray &body)
{
    const QUrl endpoint = translationEndpoint(m_host);
    processEvents();
    // cancel() may have run among the events just processed. No request was under way for the
    // client to end, so the flag alone stops the post; translate() drops the empty error.
    if (m_cancelled)
        throw AppError(QString());
    QString postError;
    try {
        return m_http.post(endpoint, body, QByteArrayLiteral("application/x-www-form-urlencoded"));
    } catch (const AppError &e) {
        // A cancelled post goes straight up, so its Location is not followed.
        if (m_cancelled)
            throw;
        postError = e.message();
    }
    // The service answers the post with a redirection to the page that holds
    // the translation; the client does not follow it by itself.
    processEvents();
    if (m_cancelled)
        throw AppError(QString());
    const QString location = m_http.location();
    if (location.isEmpty()) // no reply to follow: the post's own failure is the news
        throw AppError(postError);
    // Only web addresses are followed: the service must not make the form read local files.
    const QUrl next = endpoint.resolved(QUrl(location));
    if (next.scheme() != QLatin1String("http") && next.scheme() != QLatin1String("https"))
        throw AppError(QStringLiteral("Cannot follow \"%1\": not a web address.").arg(location));
    return m_http.get(next);
}

void TranslationForm::cancel()
{
    if (!m_busy)
        return;
    // Set before the client is told, so that the error raised by the ended request is already
    // recognised as a cancel.
    m_cancelled = true;
    m_http.cancel();
}

} // namespace mirulan
