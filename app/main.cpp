/*
 * Passes the command line to runDictionary and exits with its result.
 */
#include "Startup.h"

int main(int argc, char **argv)
{
    return mirulan::ui::runDictionary(argc, argv);
}
