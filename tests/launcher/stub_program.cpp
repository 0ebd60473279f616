// Stands in for the main program in the launcher's tests: appends one line
// with its arguments to "started.txt" beside its executable, then ends, or
// with "--stay" keeps running, or with "--ignore-term" keeps running through
// SIGTERM.
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
    char self[4096] = {};
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string(argv[0]);
    folder = folder.substr(0, folder.rfind('/') + 1);
    {
        std::ofstream out(folder + "started.txt", std::ios::app);
        for (int i = 1; i < argc; ++i)
            out << (i > 1 ? " " : "") << argv[i];
        out << "\n";
    }
    const bool stay = argc > 1 && std::strcmp(argv[1], "--stay") == 0;
    const bool ignoreTerm = argc > 1 && std::strcmp(argv[1], "--ignore-term") == 0;
    if (ignoreTerm)
        std::signal(SIGTERM, SIG_IGN);
    if (stay || ignoreTerm)
        for (int i = 0; i < 600; ++i)
            ::usleep(100000);
    return 0;
}
