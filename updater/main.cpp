/*
 * Hands the command line to runUpdater and returns its exit code.
 */
#include "UpdaterWindow.h"

int main(int argc, char **argv)
{
    return mirulan::update::ui::runUpdater(argc, argv);
}
