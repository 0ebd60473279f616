/*
 * Hands the command line to the launcher and returns its exit code.
 */
#include "FileVersion.h"
#include "uLauncher.h"

PLAKATO_FILE_VERSION("8.0.0.1")

int main(int argc, char **argv)
{
    return RunPlakato8Launcher(argc, argv);
}
