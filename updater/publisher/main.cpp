// mirulan-publish: the publisher's tool for update servers.
//   mirulan-publish keygen KEYFILE                 new signing key; prints the public key
//   mirulan-publish public-key KEYFILE             prints the public key of KEYFILE
//   mirulan-publish sign KEYFILE DESCRIPTOR [--expires YYYY-MM-DD] [--files DIR]
//   mirulan-publish build-key key=HEX DEVKEYFILE OUT.cpp   (used by the build)
#include "PublisherCommands.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return mirulan::update::runPublisher(app.arguments().mid(1));
}
