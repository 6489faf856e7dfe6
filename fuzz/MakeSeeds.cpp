// Writes the fuzz targets' first corpora and dictionaries from the record fixtures:
//   omx-fuzz-seeds <tests/fixtures> <folder>
// gives <folder>/<target>/<seed> files and <folder>/<target>.dict for the JSON targets.
#include <archive.h>
#include <archive_entry.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "RecordTypes.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// main sets this from the second argument before anything is written; seed and dictionary both
// build their paths on it.
fs::path out;

// A literal with its NUL bytes.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
    // N counts the literal's closing NUL, so N - 1 drops that one and keeps those inside.
    // "\x03\x00" has N = 3 and gives two bytes; built from the pointer alone, the string would
    // stop after one.
    return std::string(text, N - 1);
}

// Replaces a file of the same name. Creating the target's folder creates out as well, and
// dictionary relies on that: it makes no folder itself, so a seed has to be written before the
// first dictionary.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(out / target);
    std::ofstream(out / target / name, std::ios::binary) << bytes;
}

// Adds to keys without clearing it, so the words of many records gather in one set. Numbers,
// booleans, null and the discarded value of a failed parse add nothing: {"cmd":"ping","reqId":1}
// gives cmd, ping and reqId.
void keysOf(const json& value, std::set<std::string>& keys) {
    if (value.is_object()) {
        for (const auto& [key, element] : value.items()) {
            keys.insert(key);
            keysOf(element, keys);
        }
    } else if (value.is_array()) {
        for (const auto& element : value)
            keysOf(element, keys);
    } else if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        // The limit counts bytes, not characters. A longer text is dropped, but the key it stands
        // under is kept.
        if (text.size() <= 24) keys.insert(text);
    }
}

// libFuzzer's dictionary: each word as the JSON text it is in the input, with quotes, and the
// raw ones as they are.
void dictionary(const std::string& target, const std::set<std::string>& words,
                const std::set<std::string>& raw = {}) {
    std::ofstream file(out / (target + ".dict"));
    std::set<std::string> tokens = raw;
    // dump adds the quotes and JSON escapes, and the loop below escapes those again for the
    // dictionary: the word ok ends up as the line "\"ok\"".
    for (const auto& word : words)
        tokens.insert(json(word).dump());
    for (const auto& token : tokens) {
        std::string line = "\"";
        // Unsigned, since a plain char may be signed: a byte such as 0xC3 would then be negative
        // and print with more than two hex digits.
        for (const unsigned char c : token) {
            if (c == '"' || c == '\\') {
                line += '\\';
                line += static_cast<char>(c);
            } else if (c < 0x20 || c >= 0x7f) {
                // Room for a backslash, x, two digits and the closing NUL. A newline becomes \x0A,
                // so a token stays on one line.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", c);
                line += hex;
            } else {
                line += static_cast<char>(c);
            }
        }
        file << line << "\"\n";
    }
}

// One record list of each fixture file: its valid records, the smallest one, the failures.
std::vector<json> recordsOf(const json& fixture) {
    // The order matters to main: it numbers the seeds by position and takes the front record, a
    // valid one if the fixture has any, as the sample for the control stream.
    std::vector<json> records;
    // A missing key gives the empty default. value throws on anything but an object, so main
    // checks the fixture first.
    const json valid = fixture.value("valid", json::array());
    const json failures = fixture.value("failures", json::object());
    for (const auto& record : valid)
        records.push_back(record);
    if (fixture.contains("defaultsOnly")) records.push_back(fixture["defaultsOnly"]);
    // failures is a named local because items() refers to the object it walks without owning it.
    for (const auto& [name, failing] : failures.items()) {
        records.push_back(failing);
    }
    return records;
}

// Writes (name, type, contents) entries in the order given. For a link the contents are its
// target; for a folder they are ignored. Names and targets go in unchanged, even those that climb
// out.
std::string zip(const std::vector<std::tuple<std::string, unsigned, std::string>>& entries) {
    // 65,536 bytes for the whole archive, headers included. libarchive does not grow this memory,
    // so larger seeds need a larger buffer.
    std::vector<char> buffer(1 << 16);
    std::size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
    for (const auto& [name, type, contents] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, type);
        archive_entry_set_perm(entry, type == AE_IFDIR ? 0755 : 0644);
        if (type == AE_IFLNK) {
            archive_entry_set_symlink(entry, contents.c_str());
        } else if (type == AE_IFREG) {
            // Set before the header is written, because libarchive takes no more data for an entry
            // than its declared size.
            archive_entry_set_size(entry, static_cast<la_int64_t>(contents.size()));
        }
        archive_write_header(writer, entry);
        if (type == AE_IFREG) archive_write_data(writer, contents.data(), contents.size());
        archive_entry_free(entry);
    }
    // Closing writes the zip's central directory and brings used up to its final value, so the
    // bytes are copied out after it.
    archive_write_close(writer);
    archive_write_free(writer);
    return std::string(buffer.data(), used);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: omx-fuzz-seeds <fixtures folder> <corpus folder>\n", stderr);
        return 2;
    }
    const fs::path fixtures = argv[1];
    out = argv[2];

    std::set<std::string> recordWords;
    std::vector<json> firstRecords;
    for (std::size_t index = 0; index < omx::fuzz::kRecordNames.size(); ++index) {
        const std::string name(omx::fuzz::kRecordNames[index]);
        std::ifstream in(fixtures / (name + ".json"));
        // No exceptions: a missing file or broken JSON gives a discarded value, which is no
        // object, so the one check below catches both.
        const json fixture = json::parse(in, nullptr, false);
        if (!fixture.is_object()) {
            std::fprintf(stderr, "omx-fuzz-seeds: cannot read the fixture %s\n", name.c_str());
            return 1;
        }
        const auto records = recordsOf(fixture);
        for (std::size_t n = 0; n < records.size(); ++n) {
            // RecordsFuzz.cpp picks the type by this byte. ScheduleInfo is at index 5, so its
            // seeds start with 0x05, and 5 % 26 is 5 again. For Transfer it is a NUL byte, which
            // this constructor keeps.
            const std::string selector(1, static_cast<char>(index));
            seed("records", name + "-" + std::to_string(n), selector + records[n].dump());
            keysOf(records[n], recordWords);
        }
        // The control stream below calls front() on this list, so at least one fixture has to hold
        // a record.
        if (!records.empty()) firstRecords.push_back(records.front());
        // Any JSON object is a defaults file.
        seed("defaults", name, fixture.dump(2));
    }
    dictionary("records", recordWords);
    dictionary("defaults", recordWords);

    // The engine greets, pushes events and answers the three requests, once whole and once
    // in chunks of 1, 7 and 200 bytes.
    std::string stream = "{\"hello\":{\"pid\":$PID,\"exe\":\"/usr/lib/ombrix/omx\"}}\n";
    for (const auto& record : firstRecords) {
        // A braced list of pairs that each start with a string becomes a JSON object, not an
        // array. dump without an indent stays on one line, so the newline ends the message.
        stream += json{{"event", {{"type", "updated"}, {"record", record}}}}.dump() + "\n";
    }
    stream += json{{"reqId", 1}, {"ok", true}, {"result", firstRecords.front()}}.dump() + "\n";
    stream += "{\"reqId\":2,\"ok\":false,\"error\":\"No such transfer\"}\n";
    stream += "{\"reqId\":3.0,\"ok\":true}\n{\"hello\":{\"pid\":1}}\n{\"reqId\":1,\"ok\":true}\n";
    // The last piece has no newline, so the stream ends in the middle of a line, after several
    // lines that hold no full message.
    stream += "not json\n\n{}\n{\"event\":{\"type\":\"stats\"}}\n{\"partial\":";
    seed("control_stream", "whole", bytes("\x03\x00") + stream);
    // The last three prefix bytes are 0, 6 and 199, each one less than the chunk sizes 1, 7 and
    // 200.
    seed("control_stream", "chunks", bytes("\x03\x03\x00\x06\xc7") + stream);
    seed("control_stream", "bytes", bytes("\x07\x01\x00") + stream.substr(0, 400));
    std::set<std::string> streamWords = recordWords;
    // Keys of the lines around the records. keysOf has seen just the records, so these are added
    // by hand.
    for (const char* word : {"hello", "pid", "exe", "event", "reqId", "ok", "result", "error"}) {
        streamWords.insert(word);
    }
    // Raw, because as a word true would get quotes and be a JSON string, not the literal.
    dictionary("control_stream", streamWords, {"$PID", "true", "false", "null", "\n"});

    // Requests as the application sends them, with ids of the demo state.
    const std::vector<std::string> commands = {
        R"({"cmd":"ping","reqId":1})",
        R"({"cmd":"subscribe","requestor":true,"reqId":2})",
        R"({"cmd":"settings","reqId":3})",
        R"({"cmd":"shared_status","reqId":4})",
        R"({"cmd":"compose_send","paths":["/docs","/photos/img.jpg"],"source":"drop","reqId":5})",
        R"({"cmd":"claim_intent","intentId":"intent-9","reqId":6})",
        R"({"cmd":"check_hidden","intentId":"intent-9","reqId":7})",
        R"({"cmd":"check_duplicates","intentId":"intent-9","emails":["ana@example.com"],"reqId":8})",
        R"({"cmd":"resolve_intent","intentId":"intent-9","claimToken":null,"recipients":[{"email":"ana@example.com"}],"reqId":9})",
        R"({"cmd":"invite_preview","intentId":"intent-9","email":"bo@example.com","note":"","reqId":10})",
        R"({"cmd":"cancel_intent","intentId":"intent-9","claimToken":null,"reqId":11})",
        "tick",
        R"({"cmd":"toggle_pause","id":"t-1","reqId":12})",
        R"({"cmd":"priority","id":"t-2","level":"high","reqId":13})",
        R"({"cmd":"propose_change","id":"t-1","change":{"kind":"extend"},"reqId":14})",
        R"({"cmd":"cancel_change","id":"t-1","reqId":15})",
        R"({"cmd":"ask_now","id":"t-3","reqId":16})",
        R"({"cmd":"answer_ask","id":"t-3","answer":"yes","reqId":17})",
        R"({"cmd":"retry_transfer","id":"t-4","reqId":18})",
        R"({"cmd":"extend_send","id":"t-1","paths":["/empty"],"reqId":19})",
        R"({"cmd":"cancel","id":"t-2","reqId":20})",
        R"({"cmd":"clear_finished","reqId":21})",
        R"({"cmd":"invite_by_hub","id":"t-4","email":"carla@example.com","reqId":22})",
        R"({"cmd":"list_jobs","reqId":23})",
        R"({"cmd":"run_job_now","id":"job-6","reqId":24})",
        R"({"cmd":"delete_job","id":"job-6","reqId":25})",
        "tick",
        R"({"cmd":"accept_request","requestId":"req-7","destRoot":"/home/me/Downloads","reqId":26})",
        R"({"cmd":"decline_request","requestId":"req-8","reqId":27})",
        R"({"cmd":"keep_request","requestId":"req-8","reqId":28})",
        R"({"cmd":"resolve_space","id":"t-2","choice":"wait","reqId":29})",
        R"({"cmd":"resolve_collision","id":"t-2","choice":"rename","reqId":30})",
        R"({"cmd":"answer_remote_collision","id":"t-2","answer":"replace","reqId":31})",
        R"({"cmd":"set_settings","destRoot":"/home/me/Downloads","reqId":32})",
        R"({"cmd":"auth_request","email":"me@example.com","reqId":33})",
        R"({"cmd":"auth_verify","code":"123456","reqId":34})",
        R"({"cmd":"contacts","reqId":35})",
        R"({"cmd":"add_contact","email":"dan@example.com","name":"Dan","reqId":36})",
        R"({"cmd":"update_contact","id":"c-ana","name":"Ana B","reqId":37})",
        R"({"cmd":"remove_contact","id":"c-bo","reqId":38})",
        R"({"cmd":"standing_approvals","reqId":39})",
        R"({"cmd":"set_standing_approval","email":"ana@example.com","enabled":true,"reqId":40})",
        R"({"cmd":"keep_standing_approval","email":"ana@example.com","reqId":41})",
        R"({"cmd":"devices","reqId":42})",
        R"({"cmd":"set_device_name","name":"Desk","reqId":43})",
        R"({"cmd":"dismiss_other_sign_in","reqId":44})",
        R"({"cmd":"update_status","reqId":45})",
        R"({"cmd":"update_check","reqId":46})",
        R"({"cmd":"sign_out","reqId":47})",
        R"({"cmd":"shared_enable","path":"/docs","secret":"1234","id":"s-1","reqId":100})",
        R"({"cmd":"shared_check_secret","path":"/docs","secret":"1234","id":"s-1","reqId":101})",
        R"({"cmd":"shared_add","path":"/docs","secret":"1234","id":"s-1","reqId":102})",
        R"({"cmd":"shared_change_secret","path":"/docs","secret":"1234","id":"s-1","reqId":103})",
        R"({"cmd":"shared_lock","path":"/docs","secret":"1234","id":"s-1","reqId":104})",
        R"({"cmd":"shared_unlock","path":"/docs","secret":"1234","id":"s-1","reqId":105})",
        R"({"cmd":"shared_remove","path":"/docs","secret":"1234","id":"s-1","reqId":106})",
        R"({"cmd":"shared_reset_device","path":"/docs","secret":"1234","id":"s-1","reqId":107})",
        R"({"cmd":"shared_lock_all","path":"/docs","secret":"1234","id":"s-1","reqId":108})",
        R"({"cmd":"shared_browse","path":"/docs","secret":"1234","id":"s-1","reqId":109})",
        R"({"cmd":"shared_unlock_requests","path":"/docs","secret":"1234","id":"s-1","reqId":110})",
        R"({"cmd":"shared_unlock_answer","path":"/docs","secret":"1234","id":"s-1","reqId":111})",
        R"({"cmd":"shared_unlock_dismiss","path":"/docs","secret":"1234","id":"s-1","reqId":112})",
        R"({"cmd":"shared_peers","path":"/docs","secret":"1234","id":"s-1","reqId":113})",
        R"({"cmd":"shared_invite","path":"/docs","secret":"1234","id":"s-1","reqId":114})",
        R"({"cmd":"shared_invite_cancel","path":"/docs","secret":"1234","id":"s-1","reqId":115})",
        R"({"cmd":"shared_peer_remove","path":"/docs","secret":"1234","id":"s-1","reqId":116})",
        R"({"cmd":"shared_enrol","path":"/docs","secret":"1234","id":"s-1","reqId":117})",
        R"({"cmd":"shared_net_check","path":"/docs","secret":"1234","id":"s-1","reqId":118})",
        R"({"cmd":"shared_remote_shares","path":"/docs","secret":"1234","id":"s-1","reqId":119})",
        R"({"cmd":"shared_remote_browse","path":"/docs","secret":"1234","id":"s-1","reqId":120})",
        R"({"cmd":"shared_remote_unlock","path":"/docs","secret":"1234","id":"s-1","reqId":121})",
        R"({"cmd":"shared_remote_request_unlock","path":"/docs","secret":"1234","id":"s-1","reqId":122})",
        R"({"cmd":"shared_remote_lock","path":"/docs","secret":"1234","id":"s-1","reqId":123})",
        R"({"cmd":"shared_remote_download","path":"/docs","secret":"1234","id":"s-1","reqId":124})",
        R"({"cmd":"shared_remote_jobs","path":"/docs","secret":"1234","id":"s-1","reqId":125})",
        R"({"cmd":"shared_remote_cancel","path":"/docs","secret":"1234","id":"s-1","reqId":126})",
        R"({"cmd":"probe","path":"/docs","secret":"1234","id":"s-1","reqId":127})",
        R"({"cmd":"probe_cancel","path":"/docs","secret":"1234","id":"s-1","reqId":128})",
        R"({"cmd":"probe_answer","path":"/docs","secret":"1234","id":"s-1","reqId":129})",
        R"({"cmd":"probes","path":"/docs","secret":"1234","id":"s-1","reqId":130})",
        R"({"cmd":"diagnose_self","path":"/docs","secret":"1234","id":"s-1","reqId":131})",
        R"({"cmd":"dev_incoming_request","path":"/docs","secret":"1234","id":"s-1","reqId":132})",
        R"({"cmd":"dev_remote_collision","path":"/docs","secret":"1234","id":"s-1","reqId":133})",
        R"({"cmd":"dev_resolve_request","path":"/docs","secret":"1234","id":"s-1","reqId":134})",
        R"({"cmd":"dev_resolve_remote_collision","path":"/docs","secret":"1234","id":"s-1","reqId":135})",
        "tick",
        R"({"cmd":"shutdown","reqId":48})",
    };
    std::string session;
    std::set<std::string> engineWords = recordWords;
    for (std::size_t n = 0; n < commands.size(); ++n) {
        seed("devengine", "command-" + std::to_string(n), commands[n] + "\n");
        session += commands[n] + "\n";
        // "tick" is no JSON, so its parse is discarded and adds no words; the dictionary below
        // gets it as a raw token instead.
        keysOf(json::parse(commands[n], nullptr, false), engineWords);
    }
    seed("devengine", "session", session);
    dictionary("devengine", engineWords, {"tick\n", "true", "false", "null"});

    for (const char* url :
         {"ombrix://send?path=/home/me/a.txt",
          "ombrix://send?path=%2Fhome%2Fme%2Fnotes%20one.txt&path=/tmp/b&x=1",
          "ombrix://send?path=/%E2%9C%93/file#frag",
          "ombrix://user@send:99/?path=/a&path=relative&path=/b%00c", "ombrix://[send]?path=/a",
          "OMBRIX://send?path=/a", "ombrix:send?path=/a", "ombrix://send?path=%zz"}) {
        // Static, so it is set to 0 once and counts on over the rounds, giving url-0 to url-7.
        static int n = 0;
        // No leading selector byte: SendUrlFuzz.cpp reads the whole input as the URL.
        seed("send_url", "url-" + std::to_string(n++), url);
    }

    // The low bit of the first byte picks the direction in InstanceMessageFuzz.cpp; 0 decodes the
    // rest as a line. Without bytes this literal would be an empty string and the selector would
    // be lost.
    seed("instance_message", "plain", bytes("\x00") + R"({"arguments":[]})");
    seed("instance_message", "urls",
         bytes("\x00") + R"({"arguments":["--hidden","ombrix://send?path=/a","\u00e9t\u00e9"]})");
    // Low bit 1: the rest is cut at NUL bytes into --hidden, the URL and the byte 0xFF, which is
    // not UTF-8, so the target compares the count but not that argument's text. The closing NUL,
    // if kept, would add a fourth, empty argument.
    seed("instance_message", "written", bytes("\x01--hidden\0ombrix://send?path=/a\0\xff"));

    const std::string entry =
        "# written by Ombrix\n[Desktop Entry]\nType=Application\nName=Ombrix\n"
        "Exec=\"/opt/Ombrix folder/OMXPanel\" --hidden %u\nMimeType=x-scheme-handler/ombrix;\n"
        "Hidden=false\r\nX-GNOME-Autostart-enabled=true\nX-Ombrix-BundleIdentifier=app.ombrix."
        "OMXPanel\nX-Ombrix-BundlePath=/opt/Ombrix\\sfolder\n[Other]\nName=no\n";
    seed("desktop_entry", "read", bytes("\x00") + entry);
    // Four fields split by NUL bytes. The literal has to stay broken before 100%: joined, \0100
    // would be read as the octal escape \010 followed by 0, and the last separator would be gone.
    seed("desktop_entry", "written",
         bytes("\x01Name\\with\ttabs\0/opt/a b/OMXPanel\0--x=\"$HOME\"\0"
               "100%"));

    // Folders come before what they hold, and the link Current leads to Resources/omx beside it,
    // so it stays inside.
    seed("zip_unpacker", "application",
         zip({{"Ombrix/", AE_IFDIR, ""},
              {"Ombrix/Info.json", AE_IFREG, R"({"CFBundleVersion":"2"})"},
              {"Ombrix/Resources/", AE_IFDIR, ""},
              {"Ombrix/Resources/omx", AE_IFREG, "#!/bin/sh\n"},
              {"Ombrix/Current", AE_IFLNK, "Resources/omx"}}));
    // Seen from a, the first .. is the folder unpacked into and the second is its parent, so the
    // link leads one level out.
    seed("zip_unpacker", "climbing", zip({{"a/", AE_IFDIR, ""}, {"a/up", AE_IFLNK, "../.."}}));
    seed("zip_unpacker", "dotdot", zip({{"../out.txt", AE_IFREG, "out"}}));
    return 0;
}
