#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace omx {

// An Ed25519 key pair in libsodium's layout (the secret key holds the seed and the public key).
struct SigningKey {
    std::string secretKey;  // 64 bytes
    std::string publicKey;  // 32 bytes
};

struct SignatureError {
    std::string message;
};

// The signature of an application folder. Signature/Manifest.json lists every other file and
// folder in it (relative path and kind; SHA-256 and mode of a regular file; target of a link).
// Signature/Signature.json holds the developer's public key with a detached signature of the
// manifest's bytes and, once released, a release key with its signature of the same bytes.
class BundleSignature {
public:
    static inline const std::string kManifestName = "Manifest.json";
    static inline const std::string kSignatureName = "Signature.json";
    // The team of a copy that carries no signature.
    static inline const std::string kNotSet = "not set";

    static SigningKey generateKey();
    // Key files hold hex text. The secret key file is created with mode 0600; neither file
    // may exist yet.
    static std::optional<SignatureError> writeKeyFiles(const SigningKey& key,
                                                       const std::filesystem::path& secretFile,
                                                       const std::filesystem::path& publicFile);
    static std::optional<SigningKey> readSecretKeyFile(const std::filesystem::path& file);

    // The manifest of the folder as it is on disk. Special files, links leading out of the
    // folder and names that are not UTF-8 cannot be signed.
    static std::optional<std::string> manifest(const std::filesystem::path& root,
                                               SignatureError& error);
    // Writes the folder's manifest and the developer's signature of it; drops any release
    // signature.
    static std::optional<SignatureError> sign(const std::filesystem::path& root,
                                              const SigningKey& key);
    // Writes the given manifest text and its signature as they are, without looking at the
    // folder.
    static std::optional<SignatureError> signManifest(const std::filesystem::path& root,
                                                      const std::string& manifestText,
                                                      const SigningKey& key);
    // Adds a release key's signature of the folder's signed manifest.
    static std::optional<SignatureError> addReleaseSignature(const std::filesystem::path& root,
                                                             const SigningKey& key);

    // The developer's signature verifies and the files on disk are exactly the manifest's,
    // no more and no fewer, with no link leading out of the folder.
    static bool isValid(const std::filesystem::path& root);
    // The id of the key that signed the manifest, "not set" when the folder carries no
    // signature, none when its signature cannot be read. The signature is not verified.
    static std::optional<std::string> teamID(const std::filesystem::path& root);
    // The manifest carries a valid signature by one of these public keys (hex).
    static bool isReleased(const std::filesystem::path& root,
                           const std::vector<std::string>& trustedKeys);

    // The link's target, resolved on disk as far as it exists, lies within root.
    static bool linkStaysInside(const std::filesystem::path& root,
                                const std::filesystem::path& link);

    // The first 8 bytes of the SHA-256 of a public key, in upper-case hex.
    static std::string keyId(const std::string& publicKey);
    static std::string hex(const std::string& bytes);
    static std::optional<std::string> fromHex(const std::string& text);
};

}  // namespace omx
