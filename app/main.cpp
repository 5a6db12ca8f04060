#include "Guard.h"
#include "Startup.h"

int main(int argc, char **argv)
{
    // Start-up guards what it runs once the application object stands; what
    // fails before it (memory run out) is logged and ends the program with
    // exit code 1, never uncaught.
    int exitCode = 1;
    mirulan::guarded([&] { exitCode = mirulan::ui::runDictionary(argc, argv); });
    return exitCode;
}
