#pragma once
// Puts a program's version into its executable where GetFileVersionText finds
// it. Use once, at namespace scope, in the program's main source file.
#define PLAKATO_FILE_VERSION(text)                                                                   \
    extern "C" __attribute__((used, visibility("default"))) const char plakato_file_version_resource[] = \
        "\x01PLKVERINFO\x01" "FileVersion=" text "\x01";
