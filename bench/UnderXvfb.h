// Benches that draw on a real X display, as a person sees it: without one the bench runs
// itself again under xvfb-run.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace bench {

// Replaces this process by `argv` run under xvfb-run on a screen of `screen` ("1280x800x24");
// returns only when that cannot be done, with the exit status to end with.
inline int againUnderXvfb(int argc, char** argv, const char* screen, const char* name)
{
    std::string screenOption = std::string("-screen 0 ") + screen;
    std::vector<char*> args {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                             screenOption.data()};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    ::execvp("xvfb-run", args.data());
    std::fprintf(stderr, "%s: no display and no xvfb-run (xvfb)\n", name);
    return 1;
}

} // namespace bench
