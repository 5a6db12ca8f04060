#pragma once

#include <QByteArray>

namespace mirulan::update {

// The public key that update descriptors must be signed with: the build
// setting update_public_key, or, when it is empty, the development key made
// in the build directory (see README).  Defined by the generated library
// mirulan_update_key, which only the programs link.
QByteArray buildUpdatePublicKey();

} // namespace mirulan::update
