/*
 * Answers command lines from connections and pushes model events to subscribers. A line goes
 * through received to call, which runs the handler from the command table; the reply is sent
 * first, then the steps the handler left in afterReply_. Time enters separately: wakeAt names the
 * next deadline, and wake advances the model and pushes the events that come of it.
 */
#include "Engine.h"

#include <exception>
#include <utility>

#include "platform/JsonParse.h"

namespace omx::devengine {

using nlohmann::json;

Engine::Engine(Server& server, Model& model, const CommandTable& commands, Identity identity,
               Options options)
    : server_(server)
    , model_(model)
    , commands_(commands)
    , identity_(std::move(identity))
    , options_(options) {}

void Engine::connected(ConnectionId id) {
    json hello = {{"pid", identity_.pid}};
    if (!identity_.executable.empty()) hello["exe"] = identity_.executable;
    sendJson(id, {{"hello", hello}});
}

void Engine::received(ConnectionId id, std::string_view line) {
    // A line that fails to parse becomes a null value, so the object check below drops it without
    // a reply, just like an array or a bare number.
    const json request = parseJson(line).value_or(json());
    if (!request.is_object()) return;
    const auto reqId = request.find("reqId");
    // Without a number the reply could not be matched to anything.
    if (reqId == request.end() || !reqId->is_number_integer()) return;

    Reply reply = call(id, request);
    json message = {{"reqId", *reqId}, {"ok", reply.ok}};
    if (!reply.ok) {
        message["error"] = reply.error;
    } else if (reply.result) {
        message["result"] = std::move(*reply.result);
    }
    sendJson(id, message);

    std::vector<std::function<void()>> steps;
    // Emptying the member before running the steps matters: a step that calls afterReply then adds
    // to the list for the next request instead of growing the vector being looped over.
    steps.swap(afterReply_);
    for (auto& step : steps)
        step();
}

void Engine::closed(ConnectionId id) {
    subscribed_.erase(id);
}

std::optional<std::chrono::steady_clock::time_point> Engine::wakeAt() {
    if (!model_.needsTicks()) {
        // Forgetting the deadline makes the next busy period begin with a full interval, not with
        // a moment already past.
        nextTick_.reset();
        return std::nullopt;
    }
    // Set only when unset, so asking repeatedly returns the same deadline instead of pushing it
    // further away.
    if (!nextTick_) nextTick_ = std::chrono::steady_clock::now() + options_.tick;
    return nextTick_;
}

void Engine::wake() {
    // Counted from now, not from the old deadline, so a late wake is followed by one full
    // interval. The model is still told the nominal length, 1000 by default.
    nextTick_ = std::chrono::steady_clock::now() + options_.tick;
    Events events;
    model_.tick(options_.tick.count(), events);
    for (const auto& event : events)
        pushEvent(event);
}

void Engine::subscribe(ConnectionId id) {
    subscribed_.insert(id);
}

void Engine::sendEvent(ConnectionId id, const json& event) {
    sendJson(id, {{"event", event}});
}

void Engine::pushEvent(const json& event) {
    const json message = {{"event", event}};
    for (ConnectionId id : subscribed_)
        sendJson(id, message);
}

void Engine::afterReply(std::function<void()> step) {
    afterReply_.push_back(std::move(step));
}

void Engine::pushAfterReply(Events events) {
    if (events.empty()) return;
    afterReply([this, events = std::move(events)] {
        for (const auto& event : events)
            pushEvent(event);
    });
}

Reply Engine::call(ConnectionId id, const json& request) {
    const auto name = request.find("cmd");
    if (name == request.end() || !name->is_string()) return Reply::failure("missing command");
    const auto& text = name->get_ref<const std::string&>();
    Command command = commands_.find(text);
    // The name is echoed in the error.
    if (!command) return Reply::failure("unknown command: " + text);
    // A parameter of an unexpected type must cost one reply, not the engine.
    try {
        return command(*this, Call{id, request});
    } catch (const std::exception& error) {
        return Reply::failure(text + " failed: " + error.what());
    }
}

void Engine::sendJson(ConnectionId id, const json& message) {
    // Replacing bad UTF-8 (a home path may hold some) keeps dump() from throwing.
    server_.send(id, message.dump(-1, ' ', false, json::error_handler_t::replace));
}

}  // namespace omx::devengine
