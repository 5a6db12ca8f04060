#pragma once

// How the dictionary and its appendix view (mirulan-appendixview) talk.  The
// web engine keeps some 170 MB it never returns once started in a process,
// so the appendix's page lives in a program of its own, started with the
// first page and ended with the page: all its memory goes with it.  It shows
// its own frameless window over the appendix window's browser area (a real
// top-level window, so that typing into a page works as anywhere else).
//
// Over the helper's standard input and output, one line per message, words
// separated by single spaces; text that may hold spaces is Base64.  Only the
// process that started the helper holds those pipes, so no other program can
// speak to it.  The helper ends when its input closes.
//
// Dictionary to helper:
//     parent <window id>            keep the view above this window
//     geometry <x> <y> <w> <h>      where the view sits, in screen pixels
//     show | hide
//     open <address, Base64>
//     html <document, Base64>       shows a document given as text
// Helper to dictionary:
//     painted <address, Base64>     a page finished loading and was shown
//     failed <kind> <code> <address, Base64> <engine text, Base64>
//            kind: connection | http | other
namespace mirulan::appendixview {

inline constexpr char kProgram[] = "mirulan-appendixview";
// A line longer than this is no message of ours.
inline constexpr long long kLongestLine = 4ll << 20;

} // namespace mirulan::appendixview
