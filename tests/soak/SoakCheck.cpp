// soakcheck LOG EXIT_CODE: judges the log of a soak run (see SoakLog.h), prints the cycles' figures and every
// fault, and exits 0 when the soak passed, 1 when it did not, 2 when the log cannot be read.

#include "tests/soak/SoakLog.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: soakcheck LOG EXIT_CODE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "soakcheck: cannot read '%s'\n", argv[1]);
        return 2;
    }
    std::ostringstream log;
    log << in.rdbuf();
    const soak::Verdict verdict = soak::Judge(log.str(), std::atoi(argv[2]));
    std::cout << verdict.Summary();
    return verdict.Passed() ? 0 : 1;
}
