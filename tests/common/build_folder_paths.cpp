// The build folder's helper program and network module, for the programs
// that run from the build folder (tests and benchmarks) and only for them.
#include "BuildFolderPaths.h"

extern "C" {
const char *const PlakatoBuildHelperPath = PLAKATO_HELPER_BUILD_PATH;
const char *const PlakatoBuildNetModulePath = PLAKATO_NET_BUILD_PATH;
}
