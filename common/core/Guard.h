#pragma once

#include "AppError.h"

#include <QString>
#include <exception>
#include <utility>

// Errors raised inside an event handler end that handler, are shown in an
// error box with their own message and the application title, and the program
// goes on.  Every handler body runs inside guarded(); no exception is allowed
// to reach the Qt event loop.
namespace mirulan {

QString applicationTitle();
void setApplicationTitle(const QString &title);

// Shows message in the error box of the default handler, and logs it with
// its cause.
void reportError(const QString &message, const QString &cause = {});

template <class F>
bool guarded(F &&body) noexcept
{
    try {
        std::forward<F>(body)();
        return true;
    } catch (const AppError &e) {
        reportError(e.message(), e.cause());
    } catch (const std::exception &e) {
        reportError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportError(QStringLiteral("Unknown error"));
    }
    return false;
}

// Wraps a slot so that it runs guarded: connect(b, &QPushButton::clicked, this, guardedSlot([this] { ... })).
template <class F>
auto guardedSlot(F body)
{
    return [body = std::move(body)](auto &&...args) { guarded([&] { body(std::forward<decltype(args)>(args)...); }); };
}

} // namespace mirulan
