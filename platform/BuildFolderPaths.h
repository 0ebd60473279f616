#pragma once
// Where a build folder puts the helper program and the network module, for
// the test and benchmark programs that run from it. Only those programs
// define these names: an installed program finds both beside itself or not at
// all, and never loads a library from wherever it was once built.
extern "C" {
extern const char *const PlakatoBuildHelperPath __attribute__((weak));
extern const char *const PlakatoBuildNetModulePath __attribute__((weak));
}
