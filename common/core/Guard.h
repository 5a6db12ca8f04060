#pragma once

#include "AppError.h"

#include <QString>
#include <exception>
#include <new>
#include <utility>

// Errors raised inside an event handler end that handler, are shown in an
// error box with their own message and the application title, and the program
// goes on.  Every handler body runs inside guarded(); no exception is allowed
// to reach the Qt event loop.
namespace mirulan {

QString applicationTitle();
void setApplicationTitle(const QString &title);

// Shows message in the error box of the default handler, and logs it with
// its cause.  From another thread the box is shown on the user-interface
// thread, later.
void reportError(const QString &message, const QString &cause = {});

// What the user is told when memory has run out.
QString outOfMemoryMessage();

// The guard's own reports: they never throw, also when showing the error
// fails for want of memory (the error then goes to standard error).
void reportCaught(const AppError &error) noexcept;
void reportOutOfMemory(const char *what) noexcept;
void reportCaught(const char *what) noexcept;

template <class F> bool guarded(F &&body) noexcept
{
    try {
        std::forward<F>(body)();
        return true;
    } catch (const AppError &e) {
        reportCaught(e);
    } catch (const std::bad_alloc &e) {
        reportOutOfMemory(e.what());
    } catch (const std::exception &e) {
        reportCaught(e.what());
    } catch (...) {
        reportCaught("Unknown error");
    }
    return false;
}

// Wraps a slot so that it runs guarded: connect(b, &QPushButton::clicked, this, guardedSlot([this] { ... })).
template <class F> auto guardedSlot(F body)
{
    return [body = std::move(body)](auto &&...args) { guarded([&] { body(std::forward<decltype(args)>(args)...); }); };
}

} // namespace mirulan
