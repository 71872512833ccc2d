/*
 * Passes the arguments after the program name to RunLevelview and returns its exit code.
 */
#include "tools/levelview/LevelView.h"

#include <iostream>

int main(int argc, char** argv)
{
    return levelview::RunLevelview(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
