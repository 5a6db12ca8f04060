#pragma once

// How the dictionary and its help reader (mirulan-helpreader) talk: the
// reader runs once per request,
//     mirulan-helpreader <chm library> <help file> probe|list|read [<path>]
// writes its answer to standard output and says how it went by its exit
// code.  A reader that dies on a signal, runs out of time or writes more
// than the limits below has met a damaged help file.  Plain C++, no Qt: the
// reader links nothing but the C library.
namespace mirulan::helpreader {

enum Exit : int {
    kOk = 0,
    kAbsent = 2, // read: the help file holds no such path
    kNotHelpFile = 3, // the file is no compiled help file, or too damaged to open
    kDamaged = 4, // read: the object cannot be read whole
    kMissingFile = 5, // the help file does not exist or cannot be opened for reading
    kNoLibrary = 10, // the chm library cannot be loaded
    kNoEntryPoint = 11, // the library lacks one of its entry points
    kUsage = 64,
};

// The largest object handed over; a help page, picture or style sheet is far smaller.
inline constexpr long long kLargestObject = 16ll << 20;
// list: paths separated by NUL bytes, at most this many bytes in all.
inline constexpr long long kLargestList = 4ll << 20;
// What one request may take, in seconds of processor time (the dictionary
// also stops waiting after a few seconds of wall time).
inline constexpr int kCpuSeconds = 4;
// Address space the reader may use; a damaged length field asks for more.
inline constexpr long long kAddressSpace = 1ll << 30;

} // namespace mirulan::helpreader
