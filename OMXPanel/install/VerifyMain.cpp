// omx-verify FOLDER: the check of an application folder's signature that the swap script runs
// from the new copy. Exits 0 when it is valid, 1 when it is not.
#include <cstdio>

#include "install/BundleSignature.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: omx-verify FOLDER\n");
        return 2;
    }
    return omx::BundleSignature::isValid(argv[1]) ? 0 : 1;
}
