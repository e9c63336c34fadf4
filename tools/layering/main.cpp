// zavik-layering-check ROOT: prints every include of the tree that goes against the folder order, and
// every circle of includes, one "file:line: message" a line; exits 1 when there is any.
#include <cstdio>

#include "tools/layering/LayeringCheck.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zavik-layering-check SOURCE_ROOT\n");
        return 2;
    }
    const auto findings = zavik::layering::CheckTree(argv[1]);
    for (const auto& f : findings) std::printf("%s\n", zavik::layering::FormatFinding(f).c_str());
    if (!findings.empty()) {
        std::printf("layering: %zu include(s) against the folder order\n", findings.size());
        return 1;
    }
    std::printf("layering: every include keeps the folder order\n");
    return 0;
}
