#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace omx::test {

// One fixture file of tests/fixtures, found through OMX_TEST_FIXTURES.
inline nlohmann::json fixtureFile(const std::string& record) {
    const char* folder = std::getenv("OMX_TEST_FIXTURES");
    if (!folder) {
        ADD_FAILURE() << "OMX_TEST_FIXTURES is not set";
        return {};
    }
    std::ifstream in(std::string(folder) + "/" + record + ".json");
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = nlohmann::json::parse(text.str(), nullptr, false);
    if (!parsed.is_object()) ADD_FAILURE() << "fixture " << record << " is not a JSON object";
    return parsed;
}

// The value at a JSON pointer of a fixture file, e.g. fixture("Transfer", "/valid/0").
inline nlohmann::json fixture(const std::string& record, const std::string& pointer) {
    const auto file = fixtureFile(record);
    const nlohmann::json::json_pointer at(pointer);
    if (!file.contains(at)) {
        ADD_FAILURE() << "fixture " << record << " has nothing at " << pointer;
        return {};
    }
    return file.at(at);
}

}  // namespace omx::test
