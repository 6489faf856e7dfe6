/*
 * Signs an application folder and checks it later: a listing of its files, folders and links
 * becomes a JSON manifest, and an Ed25519 signature over the manifest's exact bytes goes into a
 * second file beside it. sign() goes from listFolder() through manifestText() to signManifest();
 * isValid() takes the way back, verifying the stored bytes, parsing them and comparing the result
 * with a fresh listing. A second, release signature can be added over the same bytes, and
 * isReleased() checks it against given keys. Keys and signatures are raw bytes in memory and hex
 * in files.
 */
#include "install/BundleSignature.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/Bundle.h"
#include "platform/Files.h"
#include "platform/JsonParse.h"
#include "platform/Utf8.h"

namespace omx {
namespace fs = std::filesystem;
namespace {

using json = nlohmann::json;

constexpr std::size_t kManifestLimit = 64 * 1024 * 1024;
constexpr std::size_t kSmallFileLimit = 64 * 1024;

bool sodiumReady() {
    // sodium_init() gives 0 at first, 1 when already done and -1 on failure, so both 0 and 1 count
    // as ready. The static runs it once, also with several threads.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// One item of the folder. Fields that do not belong to its kind keep their defaults in both
// listFolder() and parseManifest(), so the default comparison works across them; a folder's
// permission bits are thus not compared.
struct Entry {
    enum class Kind { file, directory, link };
    Kind kind = Kind::file;
    std::string sha256;  // files: lower-case hex
    // The manifest holds it as a decimal number: 0755 is written as 493.
    unsigned mode = 0;   // files: the permission bits
    std::string target;  // links
    bool operator==(const Entry&) const = default;
};
// By relative path with "/" between components.
using Listing = std::map<std::string, Entry>;

struct SignatureFile {
    std::string key;
    std::string signature;
    std::optional<std::string> releaseKey;
    std::optional<std::string> releaseSignature;
};

// Opens a regular file without following a link at its own name.
int openRegular(const fs::path& path, struct stat& status) {
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer, which S_ISREG then
    // refuses. The type is taken from the open descriptor, so it is that of the very file that
    // will be read. The caller closes the descriptor returned.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Never through a link at the file's own name.
std::optional<std::string> readRegularFile(const fs::path& path, std::size_t limit) {
    return Files::read(path, {.limit = limit, .followLink = false});
}

std::optional<std::string> sha256OfFile(const fs::path& path, unsigned& mode) {
    struct stat status {};
    const int fd = openRegular(path, status);
    if (fd < 0) return std::nullopt;
    mode = status.st_mode & 07777;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    unsigned char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        crypto_hash_sha256_update(&state, buffer, static_cast<unsigned long long>(n));
    }
    ::close(fd);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    return BundleSignature::hex(std::string(reinterpret_cast<const char*>(digest), sizeof digest));
}

std::optional<SignatureError> writeFile(const fs::path& path, const std::string& text,
                                        mode_t mode = 0644,
                                        Files::Existing existing = Files::Existing::replace) {
    if (auto error = Files::writeAtomically(path, text, mode, existing)) {
        return SignatureError{error->message};
    }
    return std::nullopt;
}

struct SignaturePaths {
    fs::path folder;
    fs::path manifest;
    fs::path signature;
    std::string folderName;  // relative to the application folder
};

SignaturePaths signaturePaths(const fs::path& root) {
    const fs::path folder = Bundle(root).signatureFolder();
    return {folder, folder / BundleSignature::kManifestName,
            folder / BundleSignature::kSignatureName,
            folder.lexically_relative(root).generic_string()};
}

// Every file and folder below root but the signature's own, or none with why.
std::optional<Listing> listFolder(const fs::path& root, SignatureError& error) {
    std::error_code code;
    if (!fs::is_directory(fs::symlink_status(root, code))) {
        error = {root.string() + " is not a folder"};
        return std::nullopt;
    }
    const auto paths = signaturePaths(root);
    // Just these two files are left out, since the manifest cannot list itself or its signature.
    // Anything else in the signature's folder is listed, and as manifestPath() refuses such a
    // path, isValid() is then false.
    const std::string ownFiles[] = {paths.folderName + "/" + BundleSignature::kManifestName,
                                    paths.folderName + "/" + BundleSignature::kSignatureName};
    Listing listing;
    // Without follow_directory_symlink a link to a folder is listed as a link and not entered;
    // without skip_permission_denied an unreadable folder is an error rather than a gap in the
    // listing.
    fs::recursive_directory_iterator it(root, fs::directory_options::none, code);
    for (; !code && it != fs::recursive_directory_iterator(); it.increment(code)) {
        const fs::path& path = it->path();
        const std::string relative = path.lexically_relative(root).generic_string();
        // The JSON library's dump() throws on text that is not UTF-8, so names and link targets
        // are checked before they reach manifestText().
        if (!isValidUtf8(relative)) {
            error = {relative + ": the name is not UTF-8"};
            return std::nullopt;
        }
        const auto status = it->symlink_status(code);
        if (code) break;
        // The signature's folder itself is not listed, so making it while signing does not change
        // the listing; the iterator still goes into it.
        if (relative == paths.folderName) {
            if (fs::is_directory(status)) continue;
            error = {relative + ": not a folder"};
            return std::nullopt;
        }
        if (std::find(std::begin(ownFiles), std::end(ownFiles), relative) != std::end(ownFiles)) {
            continue;
        }
        Entry entry;
        if (fs::is_regular_file(status)) {
            auto digest = sha256OfFile(path, entry.mode);
            if (!digest) {
                error = {relative + ": cannot be read"};
                return std::nullopt;
            }
            entry.sha256 = std::move(*digest);
        } else if (fs::is_directory(status)) {
            entry.kind = Entry::Kind::directory;
        } else if (fs::is_symlink(status)) {
            entry.kind = Entry::Kind::link;
            entry.target = fs::read_symlink(path, code).string();
            if (code) break;
            if (!isValidUtf8(entry.target)) {
                error = {relative + ": the link's target is not UTF-8"};
                return std::nullopt;
            }
            if (!BundleSignature::linkStaysInside(root, path)) {
                error = {relative + ": the link leads out of the folder"};
                return std::nullopt;
            }
        } else {
            error = {relative + ": not a regular file, folder or link"};
            return std::nullopt;
        }
        listing.emplace(relative, std::move(entry));
    }
    // A failing increment() ends the loop with code set, so a partial listing is not returned.
    if (code) {
        error = {root.string() + ": " + code.message()};
        return std::nullopt;
    }
    return listing;
}

std::string manifestText(const Listing& listing) {
    json files = json::array();
    // The map gives the paths in sorted order and the JSON object sorts its keys, so equal
    // listings give equal text whatever order the file system lists them in.
    for (const auto& [path, entry] : listing) {
        json item = {{"path", path}};
        switch (entry.kind) {
            case Entry::Kind::file:
                item["type"] = "file";
                item["mode"] = entry.mode;
                item["sha256"] = entry.sha256;
                break;
            case Entry::Kind::directory:
                item["type"] = "directory";
                break;
            case Entry::Kind::link:
                item["type"] = "link";
                item["target"] = entry.target;
                break;
        }
        files.push_back(std::move(item));
    }
    return json{{"files", std::move(files)}}.dump(2) + "\n";
}

// Upper case is refused because digests are compared as text with the lower-case output of hex().
bool lowerHex(const std::string& text, std::size_t length) {
    return text.size() == length && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A relative path of plain components, outside the signature's folder.
bool manifestPath(const std::string& path, const std::string& signatureFolder) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path == signatureFolder || path.starts_with(signatureFolder + "/")) return false;
    std::size_t start = 0;
    for (;;) {
        const auto end = path.find('/', start);
        // For "lib/a.so" the first round takes "lib" and sets start to 4; the second finds no
        // slash, and substr() cuts its huge count to the rest, "a.so".
        const auto component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

// One malformed item makes the whole manifest none, while keys not asked for here are ignored. The
// result has the form listFolder() gives, so that isValid() can compare the two.
std::optional<Listing> parseManifest(const std::string& text, const std::string& signatureFolder) {
    const auto document = parseJson(text);
    if (!document || !document->is_object()) return std::nullopt;
    const auto& parsed = *document;
    const auto files = parsed.find("files");
    if (files == parsed.end() || !files->is_array()) return std::nullopt;
    Listing listing;
    for (const auto& item : *files) {
        if (!item.is_object()) return std::nullopt;
        const auto path = item.find("path");
        const auto type = item.find("type");
        if (path == item.end() || !path->is_string() || type == item.end() || !type->is_string()) {
            return std::nullopt;
        }
        const auto name = path->get<std::string>();
        if (!manifestPath(name, signatureFolder)) return std::nullopt;
        Entry entry;
        const auto kind = type->get<std::string>();
        if (kind == "file") {
            const auto mode = item.find("mode");
            const auto sha = item.find("sha256");
            if (mode == item.end() || !mode->is_number_unsigned() || sha == item.end() ||
                !sha->is_string()) {
                return std::nullopt;
            }
            const auto bits = mode->get<std::uint64_t>();
            // The range is checked on 64 bits, before the cast could drop high ones: 4294967716
            // would otherwise become 420, which is 0644.
            if (bits > 07777 || !lowerHex(sha->get<std::string>(), 64)) return std::nullopt;
            entry.mode = static_cast<unsigned>(bits);
            entry.sha256 = sha->get<std::string>();
        } else if (kind == "directory") {
            entry.kind = Entry::Kind::directory;
        } else if (kind == "link") {
            const auto target = item.find("target");
            if (target == item.end() || !target->is_string() ||
                target->get<std::string>().empty()) {
                return std::nullopt;
            }
            entry.kind = Entry::Kind::link;
            entry.target = target->get<std::string>();
        } else {
            return std::nullopt;
        }
        // emplace() does not insert a path already there, so a repeated path refuses the manifest
        // instead of one of the two winning.
        if (!listing.emplace(name, std::move(entry)).second) return std::nullopt;
    }
    return listing;
}

std::optional<SignatureFile> parseSignatureFile(const std::string& text) {
    const auto document = parseJson(text);
    if (!document || !document->is_object()) return std::nullopt;
    const auto& parsed = *document;
    // The length is checked after decoding because libsodium reads a fixed number of bytes from
    // the pointers given to it: 32 for a key, written as 64 digits, and 64 for a signature,
    // written as 128.
    const auto bytes = [&](const char* name, std::size_t size) -> std::optional<std::string> {
        const auto it = parsed.find(name);
        if (it == parsed.end() || !it->is_string()) return std::nullopt;
        auto value = BundleSignature::fromHex(it->get<std::string>());
        if (!value || value->size() != size) return std::nullopt;
        return value;
    };
    auto key = bytes("key", crypto_sign_PUBLICKEYBYTES);
    auto signature = bytes("signature", crypto_sign_BYTES);
    if (!key || !signature) return std::nullopt;
    // A release value that is missing or malformed becomes none and does not fail the file; the
    // first signature stays usable.
    return SignatureFile{std::move(*key), std::move(*signature),
                         bytes("releaseKey", crypto_sign_PUBLICKEYBYTES),
                         bytes("releaseSignature", crypto_sign_BYTES)};
}

// The manifest is kept as read, since the signatures cover these bytes; writing the parsed form
// anew could give others.
struct Signed {
    std::string manifest;
    SignatureFile file;
};

// The manifest's bytes and the signature file; none when either is missing or unreadable.
std::optional<Signed> readSigned(const SignaturePaths& paths) {
    auto manifestBytes = readRegularFile(paths.manifest, kManifestLimit);
    const auto signatureText = readRegularFile(paths.signature, kSmallFileLimit);
    if (!manifestBytes || !signatureText) return std::nullopt;
    auto file = parseSignatureFile(*signatureText);
    if (!file) return std::nullopt;
    return Signed{std::move(*manifestBytes), std::move(*file)};
}

std::string signatureFileText(const SignatureFile& file) {
    json text = {{"key", BundleSignature::hex(file.key)},
                 {"signature", BundleSignature::hex(file.signature)}};
    if (file.releaseKey && file.releaseSignature) {
        text["releaseKey"] = BundleSignature::hex(*file.releaseKey);
        text["releaseSignature"] = BundleSignature::hex(*file.releaseSignature);
    }
    return text.dump(2) + "\n";
}

// libsodium takes no length for signature and key, so they must be 64 and 32 bytes long, as
// parseSignatureFile() ensures.
bool verifies(const std::string& signature, const std::string& message,
              const std::string& publicKey) {
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(signature.data()),
               reinterpret_cast<const unsigned char*>(message.data()), message.size(),
               reinterpret_cast<const unsigned char*>(publicKey.data())) == 0;
}

std::string detachedSignature(const std::string& message, const SigningKey& key) {
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(),
                         reinterpret_cast<const unsigned char*>(key.secretKey.data()));
    return std::string(reinterpret_cast<const char*>(signature), sizeof signature);
}

// Checks the lengths, not that the two keys belong together.
bool usableKey(const SigningKey& key) {
    return key.secretKey.size() == crypto_sign_SECRETKEYBYTES &&
           key.publicKey.size() == crypto_sign_PUBLICKEYBYTES;
}

}  // namespace

SigningKey BundleSignature::generateKey() {
    sodiumReady();
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    SigningKey key{std::string(reinterpret_cast<const char*>(secretKey), sizeof secretKey),
                   std::string(reinterpret_cast<const char*>(publicKey), sizeof publicKey)};
    // sodium_memzero() is not optimised away, as a memset() before the return may be. It clears
    // the stack copy; the returned key holds its own.
    sodium_memzero(secretKey, sizeof secretKey);
    return key;
}

std::optional<SignatureError> BundleSignature::writeKeyFiles(const SigningKey& key,
                                                             const fs::path& secretFile,
                                                             const fs::path& publicFile) {
    if (!usableKey(key)) return SignatureError{"not a key pair"};
    // The secret file comes first, with access for its owner alone; if it cannot be written, no
    // public file is made.
    if (auto error =
            writeFile(secretFile, hex(key.secretKey) + "\n", 0600, Files::Existing::keep)) {
        return error;
    }
    return writeFile(publicFile, hex(key.publicKey) + "\n", 0644, Files::Existing::keep);
}

std::optional<SigningKey> BundleSignature::readSecretKeyFile(const fs::path& file) {
    sodiumReady();
    auto text = readRegularFile(file, kSmallFileLimit);
    if (!text) return std::nullopt;
    // writeKeyFiles() ends the file with a line break, which fromHex() would refuse. The cast is
    // needed because isspace() is undefined for most negative values.
    while (!text->empty() && std::isspace(static_cast<unsigned char>(text->back()))) {
        text->pop_back();
    }
    auto secret = fromHex(*text);
    if (!secret || secret->size() != crypto_sign_SECRETKEYBYTES) return std::nullopt;
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    // libsodium's secret key contains the public key in its second half, so the secret file alone
    // gives the pair.
    crypto_sign_ed25519_sk_to_pk(publicKey, reinterpret_cast<const unsigned char*>(secret->data()));
    return SigningKey{std::move(*secret),
                      std::string(reinterpret_cast<const char*>(publicKey), sizeof publicKey)};
}

std::optional<std::string> BundleSignature::manifest(const fs::path& root, SignatureError& error) {
    sodiumReady();
    const auto listing = listFolder(root, error);
    if (!listing) return std::nullopt;
    return manifestText(*listing);
}

std::optional<SignatureError> BundleSignature::sign(const fs::path& root, const SigningKey& key) {
    SignatureError error;
    const auto text = manifest(root, error);
    if (!text) return error;
    return signManifest(root, *text, key);
}

// Takes the manifest's text as given, without comparing it with the folder; isValid() makes that
// comparison.
std::optional<SignatureError> BundleSignature::signManifest(const fs::path& root,
                                                            const std::string& manifestText,
                                                            const SigningKey& key) {
    if (!sodiumReady()) return SignatureError{"libsodium cannot be used"};
    if (!usableKey(key)) return SignatureError{"not a key pair"};
    const auto paths = signaturePaths(root);
    std::error_code code;
    fs::create_directory(paths.folder, code);
    // create_directory() makes one level and accepts a folder already there. symlink_status() then
    // refuses a link in its place, so that the files are not written elsewhere.
    if (code || !fs::is_directory(fs::symlink_status(paths.folder, code))) {
        return SignatureError{paths.folder.string() + ": cannot make the folder"};
    }
    // Until the second write is done, an older signature does not fit a changed manifest, so
    // isValid() is false if that write fails.
    if (auto error = writeFile(paths.manifest, manifestText)) return error;
    // A release signature from before is dropped, since it covered the earlier manifest.
    return writeFile(paths.signature,
                     signatureFileText({key.publicKey, detachedSignature(manifestText, key),
                                        std::nullopt, std::nullopt}));
}

std::optional<SignatureError> BundleSignature::addReleaseSignature(const fs::path& root,
                                                                   const SigningKey& key) {
    if (!sodiumReady()) return SignatureError{"libsodium cannot be used"};
    if (!usableKey(key)) return SignatureError{"not a key pair"};
    const auto paths = signaturePaths(root);
    auto found = readSigned(paths);
    if (!found) return SignatureError{root.string() + " is not signed"};
    found->file.releaseKey = key.publicKey;
    found->file.releaseSignature = detachedSignature(found->manifest, key);
    return writeFile(paths.signature, signatureFileText(found->file));
}

bool BundleSignature::isValid(const fs::path& root) {
    if (!sodiumReady()) return false;
    const auto paths = signaturePaths(root);
    const auto found = readSigned(paths);
    // The signature is checked before the manifest is parsed. The key comes from the signature
    // file itself, so this shows that the parts fit each other; teamID() tells which key it is.
    if (!found || !verifies(found->file.signature, found->manifest, found->file.key)) {
        return false;
    }
    const auto expected = parseManifest(found->manifest, paths.folderName);
    SignatureError ignored;
    const auto listed = listFolder(root, ignored);
    return expected && listed && *expected == *listed;
}

// Three outcomes: kNotSet when there is no signature file, none when it cannot be read or parsed,
// else the id of the first key. The signature itself is not verified here.
std::optional<std::string> BundleSignature::teamID(const fs::path& root) {
    const auto paths = signaturePaths(root);
    std::error_code code;
    if (fs::symlink_status(paths.signature, code).type() == fs::file_type::not_found) {
        return kNotSet;
    }
    const auto text = readRegularFile(paths.signature, kSmallFileLimit);
    const auto file = text ? parseSignatureFile(*text) : std::nullopt;
    if (!file) return std::nullopt;
    return keyId(file->key);
}

// Checks the manifest against the release signature, not the folder against the manifest, which is
// isValid()'s part.
bool BundleSignature::isReleased(const fs::path& root,
                                 const std::vector<std::string>& trustedKeys) {
    if (!sodiumReady()) return false;
    const auto found = readSigned(signaturePaths(root));
    if (!found || !found->file.releaseKey || !found->file.releaseSignature) return false;
    const auto& file = found->file;
    const bool trusted = std::any_of(trustedKeys.begin(), trustedKeys.end(), [&](const auto& key) {
        // Compares two optionals: a trusted key that is not hex gives none and cannot match, as
        // releaseKey is known to be set here.
        return fromHex(key) == file.releaseKey;
    });
    return trusted && verifies(*file.releaseSignature, found->manifest, *file.releaseKey);
}

// With root /a, a link /a/b/l to "../c" resolves to /a/c, relative "c", and passes; one to
// "../../x" resolves to /x, relative "../x", and does not. Absolute targets are refused even if
// they point inside.
bool BundleSignature::linkStaysInside(const fs::path& root, const fs::path& link) {
    std::error_code code;
    const auto target = fs::read_symlink(link, code);
    if (code || target.empty() || target.is_absolute()) return false;
    const auto base = fs::canonical(root, code);
    if (code) return false;
    // weakly_canonical() follows the links in the part that exists and accepts a missing rest, so
    // the target need not exist. The base is canonical too, or a root reached through a link would
    // not match.
    const auto resolved = fs::weakly_canonical(link.parent_path() / target, code);
    if (code) return false;
    const auto relative = resolved.lexically_relative(base);
    return !relative.empty() && *relative.begin() != "..";
}

// The id is the first 8 of the hash's 32 bytes, as 16 upper-case digits.
std::string BundleSignature::keyId(const std::string& publicKey) {
    sodiumReady();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(publicKey.data()),
                       publicKey.size());
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string id;
    for (std::size_t i = 0; i < 8; ++i) {
        id += kDigits[digest[i] >> 4];
        id += kDigits[digest[i] & 0x0F];
    }
    return id;
}

std::string BundleSignature::hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Where char is signed, a byte above 0x7F would be negative and the shift would give a
        // negative index. As unsigned, 0xA7 gives 10 and 7, "a7".
        const auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// The reverse of hex(), but taking both cases; an odd length or one other character gives none.
// "a7" gives 10 * 16 + 7 = 167. Callers that need a certain length check it themselves.
std::optional<std::string> BundleSignature::fromHex(const std::string& text) {
    if (text.size() % 2 != 0) return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]);
        const int low = digit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

}  // namespace omx
