// mirulan-helpreader: reads one thing out of a compiled help file with
// chmlib and writes it to standard output.  chmlib crashes on damaged files
// (division by zero in chm_open, wild pointers in its decompressor), so the
// dictionary never calls it itself: a crash here ends only this process.
#include "HelpReaderProtocol.h"

#include <chm_lib.h>

#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

using namespace mirulan::helpreader;

namespace {

struct Chm {
    decltype(&chm_open) open = nullptr;
    decltype(&chm_close) close = nullptr;
    decltype(&chm_resolve_object) resolve = nullptr;
    decltype(&chm_retrieve_object) retrieve = nullptr;
    decltype(&chm_enumerate) enumerate = nullptr;
};

void limit(int resource, rlim_t value)
{
    const rlimit l{value, value};
    setrlimit(resource, &l);
}

// A damaged file must not make the reader run for ever, eat the memory, leave
// a core file or write much anywhere.
void boundThisProcess()
{
    limit(RLIMIT_CPU, kCpuSeconds);
#if !defined(__SANITIZE_ADDRESS__)
    // The address sanitizer's shadow memory needs more address space than any
    // limit of ours; its builds bound the reader's memory by the other limits only.
    limit(RLIMIT_AS, rlim_t(kAddressSpace));
#endif
    limit(RLIMIT_CORE, 0);
    limit(RLIMIT_FSIZE, rlim_t(kLargestObject)); // stdout may be a file; nothing else is written
}

bool writeAll(const void *data, size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t n = write(STDOUT_FILENO, p, size);
        if (n <= 0)
            return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}

struct ListState {
    long long written = 0;
    bool tooLong = false;
};

int listOne(chmFile *, chmUnitInfo *unit, void *context)
{
    auto *state = static_cast<ListState *>(context);
    const size_t length = strnlen(unit->path, CHM_MAX_PATHLEN);
    if (state->written + (long long)length + 1 > kLargestList) {
        state->tooLong = true;
        return CHM_ENUMERATOR_FAILURE;
    }
    if (!writeAll(unit->path, length) || !writeAll("", 1))
        return CHM_ENUMERATOR_FAILURE;
    state->written += (long long)length + 1;
    return CHM_ENUMERATOR_CONTINUE;
}

int readObject(const Chm &chm, chmFile *file, const char *path)
{
    chmUnitInfo unit{};
    if (chm.resolve(file, path, &unit) != CHM_RESOLVE_SUCCESS)
        return kAbsent;
    if (unit.length > (LONGUINT64)kLargestObject)
        return kDamaged;
    std::string content(size_t(unit.length), '\0');
    LONGUINT64 done = 0;
    while (done < unit.length) {
        const LONGINT64 got = chm.retrieve(
            file, &unit, reinterpret_cast<unsigned char *>(content.data()) + done, done, LONGINT64(unit.length - done));
        if (got <= 0)
            return kDamaged; // better no page than half of one
        done += LONGUINT64(got);
    }
    return writeAll(content.data(), content.size()) ? kOk : kDamaged;
}

} // namespace

int main(int argc, char **argv)
{
    boundThisProcess();
    if (argc < 4)
        return kUsage;
    const char *libraryName = argv[1];
    const char *helpFile = argv[2];
    const std::string command = argv[3];
    if ((command == "read") != (argc == 5) || argc > 5)
        return kUsage;

    void *library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return kNoLibrary;
    Chm chm;
    chm.open = reinterpret_cast<decltype(chm.open)>(dlsym(library, "chm_open"));
    chm.close = reinterpret_cast<decltype(chm.close)>(dlsym(library, "chm_close"));
    chm.resolve = reinterpret_cast<decltype(chm.resolve)>(dlsym(library, "chm_resolve_object"));
    chm.retrieve = reinterpret_cast<decltype(chm.retrieve)>(dlsym(library, "chm_retrieve_object"));
    chm.enumerate = reinterpret_cast<decltype(chm.enumerate)>(dlsym(library, "chm_enumerate"));
    if (!chm.open || !chm.close || !chm.resolve || !chm.retrieve || !chm.enumerate)
        return kNoEntryPoint;
    if (command == "probe")
        return kOk;
    if (command != "list" && command != "read")
        return kUsage;

    // chm_open says nothing about why it failed; a file that cannot even be
    // opened for reading is missing rather than damaged.
    const int fd = open(helpFile, O_RDONLY);
    if (fd < 0)
        return kMissingFile;
    close(fd);
    chmFile *file = chm.open(helpFile);
    if (!file)
        return kNotHelpFile;

    int result = kOk;
    if (command == "list") {
        ListState state;
        if (chm.enumerate(file, CHM_ENUMERATE_NORMAL | CHM_ENUMERATE_FILES, listOne, &state) == 0 || state.tooLong)
            result = kDamaged;
    } else {
        result = readObject(chm, file, argv[4]);
    }
    chm.close(file);
    return result;
}
