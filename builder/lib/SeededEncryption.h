#pragma once

#include <QByteArray>

namespace mirulan::data {

// While it lives, the database engine's random bytes (the file's salt and
// every page's IV) come from a stream derived from the given seed instead of
// the system's generator, so that the same content gives the same file.
// The seed must depend on the content and on the password: a different
// dictionary then gets a different salt, key and IVs, and within one file no
// IV repeats.  Only one may live at a time; the builder writes one database.
class SeededEncryption {
public:
    explicit SeededEncryption(const QByteArray &seed);
    ~SeededEncryption();
    SeededEncryption(const SeededEncryption &) = delete;
    SeededEncryption &operator=(const SeededEncryption &) = delete;
};

} // namespace mirulan::data
