/*
 * Hands the command line to RunPlakato8 and returns its result.
 */
#include "FileVersion.h"
#include "ProgramStart.h"

PLAKATO_FILE_VERSION("8.0.0.1")

int main(int argc, char **argv)
{
    return RunPlakato8(argc, argv);
}
