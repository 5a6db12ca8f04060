#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace mirulan {

// A choice of a drop-down list and the code the service knows it by.
struct CodedChoice {
    QString caption;
    QString code; // empty: nothing chosen
};

// The subject glossaries (一般 … 政治学, gl1 … gl21).
const QList<CodedChoice> &translationGlossaries();
// The languages; row 0 is "请选择原文语言" in the source list and
// "请选择译文语言" in the target list and has no code.
QList<CodedChoice> translationLanguages(bool sourceList);

// Rows chosen at start: 一般, 简体中文, 英语.
inline constexpr int kDefaultGlossary = 0;
inline constexpr int kDefaultSource = 2;
inline constexpr int kDefaultTarget = 1;

// Every byte as "%" and two upper-case hex digits, letters and digits included.
QByteArray GetHex(QByteArrayView bytes);

// The form body: wl_url=&wl_text=<text>&wl_glossary=…&wl_srclang=…&wl_trglang=…&wl_ucp=1
QByteArray translationBody(
    QByteArrayView encodedText, const QString &glossary, const QString &source, const QString &target);

// What the service's page holds as the translation: from 125 bytes after the
// quoted marker "wl_result" up to the first "</textarea>" of the whole page;
// empty when either is missing or the end does not lie after the start.
QByteArray cutTranslation(QByteArrayView page);

// The source text as it goes out: line breaks as CR LF, through GBK (what
// GBK cannot hold becomes "?") into UTF-8.
QByteArray sourceTextBytes(const QString &text);
// The cut page bytes as shown: UTF-8 through GBK back to text.
QString translationText(QByteArrayView cut);

// The service endpoint for a host ("name" or "name:port"): http://host/wl/translate.
QUrl translationEndpoint(const QString &host);
// The host in MIRULAN_TRANSLATION_HOST, else the build's (translation_host);
// empty when neither is set.
QString configuredTranslationHost();

// What the form needs of its HTTP client.  Failures (a redirection, an error
// status, a network error, a cancelled request) throw AppError with the
// client's own text.
class TranslationHttp {
public:
    virtual ~TranslationHttp() = default;
    virtual QByteArray post(const QUrl &url, const QByteArray &body, const QByteArray &contentType) = 0;
    virtual QByteArray get(const QUrl &url) = 0;
    virtual QString location() const = 0; // of the last reply, also a failed one
    virtual void cancel() = 0; // ends a request under way
};

// The translation form of the other-lookups window.
class TranslationForm {
public:
    TranslationForm(TranslationHttp &http, QString host);

    struct Choices {
        int glossary = kDefaultGlossary;
        int source = kDefaultSource;
        int target = kDefaultTarget;
    };

    // "翻译": the checks with their messages (no host set, not connected, no
    // source or target language, both the same), then the post and, after a
    // failed post, one get of its Location.  Returns the new text of the
    // translation pane, or nothing when it keeps its text.  A failed
    // follow-up throws AppError with the client's text.  While a request is
    // under way a second one is not started.
    std::optional<QString> translate(const QString &sourceText, const Choices &choices);

    // Ends a request under way without a message and without a follow-up.
    void cancel();
    bool busy() const { return m_busy; }

    // "翻译" is enabled while the source pane holds text.
    static bool translateEnabled(const QString &sourceText) { return !sourceText.isEmpty(); }

    // Lets the window repaint before each request; by default the
    // application's pending events are processed once.
    std::function<void()> processEvents;

private:
    QByteArray fetch(const QByteArray &body);

    TranslationHttp &m_http;
    QString m_host;
    bool m_busy = false;
    bool m_cancelled = false;
};

} // namespace mirulan
