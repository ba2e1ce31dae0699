// The main of every test program: runs the test file named by the first
// argument, or the only one the program holds.

#include "support/test_main.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace pos::test {

namespace {

std::map<std::string, TestEntry>& entries()
{
    static std::map<std::string, TestEntry> all;
    return all;
}

std::string stemOf(const char* file)
{
    std::string name(file);
    const auto slash = name.find_last_of("/\\");
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const auto dot = name.find('.');
    if (dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

bool registerTestEntry(const char* file, TestEntry entry)
{
    entries()[stemOf(file)] = entry;
    return true;
}

} // namespace pos::test

int main(int argc, char** argv)
{
    const auto& all = pos::test::entries();
    if (argc > 1) {
        const auto found = all.find(argv[1]);
        if (found != all.end()) {
            // The test sees its own name as the program's, as it would in a
            // program of its own, and the rest of the arguments unchanged.
            std::vector<char*> args(argv + 1, argv + argc);
            args.push_back(nullptr);
            return found->second(argc - 1, args.data());
        }
    }
    if (all.size() == 1)
        return all.begin()->second(argc, argv);
    std::fprintf(stderr, "Usage: %s <test> [QtTest options]\nTests in this program:\n", argc > 0 ? argv[0] : "tests");
    for (const auto& [name, entry] : all)
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}
