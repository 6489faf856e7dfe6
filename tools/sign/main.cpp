// omx-sign: makes signing keys and signs application folders.
//   omx-sign keygen SECRET-KEY-FILE PUBLIC-KEY-FILE
//   omx-sign sign SECRET-KEY-FILE APP-FOLDER      the developer's signature (drops a release one)
//   omx-sign release SECRET-KEY-FILE APP-FOLDER   a release signature of a signed folder
// Secret key files stay with whoever signs; only public keys belong in the repository.
#include <cstdio>
#include <string>

#include "install/BundleSignature.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: omx-sign keygen SECRET-KEY-FILE PUBLIC-KEY-FILE\n"
                 "       omx-sign sign SECRET-KEY-FILE APP-FOLDER\n"
                 "       omx-sign release SECRET-KEY-FILE APP-FOLDER\n");
    return 2;
}

int failed(const std::string& message) {
    std::fprintf(stderr, "omx-sign: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    using omx::BundleSignature;
    if (argc != 4) return usage();
    const std::string command = argv[1];
    if (command == "keygen") {
        const auto key = BundleSignature::generateKey();
        if (auto error = BundleSignature::writeKeyFiles(key, argv[2], argv[3])) {
            return failed(error->message);
        }
        std::printf("team %s\n", BundleSignature::keyId(key.publicKey).c_str());
        return 0;
    }
    if (command != "sign" && command != "release") return usage();
    const auto key = BundleSignature::readSecretKeyFile(argv[2]);
    if (!key) return failed(std::string(argv[2]) + " is not a secret key file");
    const auto error = command == "sign" ? BundleSignature::sign(argv[3], *key)
                                         : BundleSignature::addReleaseSignature(argv[3], *key);
    if (error) return failed(error->message);
    std::printf("%s %s by %s\n", argv[3], command == "sign" ? "signed" : "released",
                BundleSignature::keyId(key->publicKey).c_str());
    return 0;
}
