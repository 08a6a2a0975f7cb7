/*
 * Finds the first repeated key in JSON text and words a message that says where it is. Scan runs
 * nlohmann's event parser over the text, Events passes what it reports to OnEvent, and OnEvent
 * keeps a stack with one frame for each open object or array. At the first duplicate, Record reads
 * the path from that stack, so frames have to be up to date before it is called.
 */
#include "engine/runner/ScenarioDuplicateKeys.h"

namespace quill {

namespace {
using Json = nlohmann::ordered_json;
using ParseEvent = Json::parse_event_t;

// nlohmann's event interface turned into the parse callback's events; values are not kept.
struct Events {
    // The scanner must outlive the parse. Value hands on an empty Json because the scan needs the
    // position of a value, not its content.
    ScenarioDuplicateKeys& keys;
    bool Value() { return keys.OnEvent(ParseEvent::value, Json()); }
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t) { return Value(); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Value(); }
    bool string(Json::string_t&) { return Value(); }
    bool binary(Json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return keys.OnEvent(ParseEvent::object_start, Json()); }
    bool key(Json::string_t& k) { return keys.OnEvent(ParseEvent::key, Json(k)); }
    bool end_object() { return keys.OnEvent(ParseEvent::object_end, Json()); }
    bool start_array(std::size_t) { return keys.OnEvent(ParseEvent::array_start, Json()); }
    bool end_array() { return keys.OnEvent(ParseEvent::array_end, Json()); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
        return false;
    }
};
}  // namespace

void ScenarioDuplicateKeys::Scan(std::string_view text) {
    Events events{*this};
    Json::sax_parse(text, &events);
}

bool ScenarioDuplicateKeys::OnEvent(Json::parse_event_t event, const Json& parsed) {
    switch (event) {
        case Json::parse_event_t::object_start:
        case Json::parse_event_t::array_start:
            // Counted before the push, while the enclosing array is still on top; afterwards the
            // new frame would hide it.
            CountElement();
            frames_.push_back({event == Json::parse_event_t::object_start, {}, {}, 0});
            break;
        case Json::parse_event_t::object_end:
        case Json::parse_event_t::array_end:
            if (!frames_.empty()) frames_.pop_back();
            break;
        case Json::parse_event_t::key: {
            Frame& f = frames_.back();
            // Stored before the insert, since Record takes the duplicate's name from the top
            // frame.
            f.key = parsed.get<std::string>();
            if (!f.keys.insert(f.key).second && !found_) Record();
            break;
        }
        case Json::parse_event_t::value:
            CountElement();
            break;
    }
    return true;
}

void ScenarioDuplicateKeys::CountElement() {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().count;
}

void ScenarioDuplicateKeys::Record() {
    found_ = true;
    size_t first = 0;
    // The stack is then root object, steps array, step object. A repeat of "pref.A" in the fourth
    // step's "expect" finds count 4, so the index is 3 and the message starts "step 4: ".
    if (frames_.size() >= 3 && frames_[0].key == "steps" && !frames_[1].object) {
        stepIndex_ = frames_[1].count - 1;
        first = 2;
        message_ = "step " + std::to_string(*stepIndex_ + 1) + ": ";
    } else {
        // For a repeat in the root object itself, this is the repeated key and the path below
        // stays empty.
        topKey_ = frames_[0].key;
    }
    std::string where;
    // Frame k's key (or index) names frame k+1; the last frame holds the duplicate.
    for (size_t k = first; k + 1 < frames_.size(); ++k) {
        if (frames_[k].object) {
            where += (where.empty() ? "" : ".") + frames_[k].key;
        } else {
            where += "[" + std::to_string(frames_[k].count - 1) + "]";
        }
    }
    message_ += "duplicate key \"" + frames_.back().key + "\"";
    if (!where.empty()) message_ += " in \"" + where + "\"";
}

}  // namespace quill
