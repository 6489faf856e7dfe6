// The development engine's command handling: each input line is one request of a connection,
// the line "tick" moves the engine's model one step instead. Every input starts from the demo
// state. Absolute paths in a request are taken inside a small folder of this process, so a
// send scans a few files and never the whole system; the rest of the request goes as it came.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "CommandTable.h"
#include "Engine.h"
#include "EveryCommand.h"
#include "Model.h"
#include "Sandbox.h"
#include "Server.h"
#include "platform/JsonParse.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace omx::devengine;

struct World {
    omx::fuzz::Sandbox sandbox;
    fs::path root = sandbox.path() / "root";
    CommandTable commands;
    // Made once and copied for every input: seeding is most of the cost of a short input.
    Model demo{root / "home" / "me", 1};

    World() {
        for (const char* folder : {"docs/.hidden", "photos", "empty", "home/me/Downloads"}) {
            fs::create_directories(root / folder);
        }
        std::ofstream(root / "docs" / "a.txt") << "a";
        std::ofstream(root / "docs" / ".hidden" / "b.txt") << "bb";
        std::ofstream(root / "photos" / "img.jpg") << "jpg";
        addEveryCommand(commands);
        demo.seedDemo();
        demo.offerUpdate({(root / "update.zip").string(), 2, "1.2", "Faster sends."});
    }

    void confine(json& value) const {
        if (value.is_string()) {
            const auto& text = value.get_ref<const std::string&>();
            if (text.starts_with('/')) {
                value = root.string() + fs::path(text).lexically_normal().string();
            }
        } else if (value.is_structured()) {
            for (auto& element : value)
                confine(element);
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const World world;
    // No listening socket and no connection: replies are dropped, the handling is what runs.
    Server server(-1, -1);
    Model model = world.demo;
    Engine engine(server, model, world.commands, Engine::Identity{1234, "/opt/omx"},
                  Engine::Options{});
    constexpr ConnectionId connection = 1;
    engine.connected(connection);

    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty()) {
        const auto newline = input.find('\n');
        const std::string_view line = input.substr(0, newline);
        input = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
        if (line == "tick") {
            engine.wake();
            continue;
        }
        auto parsed = omx::parseJson(line);
        if (!parsed) {
            engine.received(connection, line);
            continue;
        }
        world.confine(*parsed);
        engine.received(connection, parsed->dump());
    }
    engine.closed(connection);
    return 0;
}
