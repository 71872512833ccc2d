/*
 * Hands the arguments after the program's name to RunLevelgen and returns its result.
 */
#include "tools/levelgen/Cli.h"

#include <iostream>

int main(int argc, char** argv)
{
    return levelgen::RunLevelgen(std::vector<std::string>(argv + 1, argv + argc), std::cerr);
}
