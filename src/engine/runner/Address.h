#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// Where an address starts. The reserved lower-case words come first; anything else is a type name.
enum class AddressRoot {
    Pref,     // pref.Key: a stored int or text, null when absent
    Has,      // has.Key: whether the key is stored
    Session,  // session.field...: a GameManager field
    Scene,    // scene: the active scene's name
    Time,     // time.timeScale, time.time
    Audio,    // audio.volume: the listener volume
    Log,      // log: some captured log line equals the value
    NoLog,    // nolog: no captured log line equals the value
    Journal,  // journal: some outside-service journal entry holds every member of the value
    Quit,     // quit: whether the game has asked to quit
    Player,   // player...: the vehicle the player controls now
    Object,   // obj:Root/Child...: a scene object by path
    Type,     // Type[i].field...: the first (or i-th) component of a type, or a static field
};

struct AddressSegment {
    enum class Kind { Field, Index, Component };

    Kind kind = Kind::Field;
    std::string name;  // Field and Component
    int index = 0;     // Index

    static AddressSegment Field(std::string name) { return {Kind::Field, std::move(name), 0}; }
    static AddressSegment Index(int i) { return {Kind::Index, {}, i}; }
    static AddressSegment Component(std::string type) {
        return {Kind::Component, std::move(type), 0};
    }
    bool operator==(const AddressSegment&) const = default;
};

// A parsed scenario address. Parsing only checks the form; what a name means (a field, a static,
// a terminal property such as position or text) is for the resolver.
class Address {
public:
    AddressRoot root = AddressRoot::Type;
    // Pref/Has: the key; Session: the first field; Time/Audio: the member; Type: the type name;
    // Object: the path as written ("Canvas/Main Menu"). Empty for the bare roots.
    std::string name;
    std::optional<int> index;       // Type[i]
    std::vector<std::string> path;  // Object: the path split at '/'
    std::vector<AddressSegment> segments;

    // Throws AddressError.
    static Address Parse(std::string_view text);
    // "Root/Child/Button" into its names; throws AddressError on an empty path or segment.
    static std::vector<std::string> SplitObjectPath(std::string_view path);

    // The canonical text; Parse(a.ToString()) == a.
    std::string ToString() const;
    // Whether the address can name a scene object (move's target): player, obj:, Type...
    bool CanNameObject() const;

    bool operator==(const Address&) const = default;
};

const char* AddressRootName(AddressRoot root);

}  // namespace quill
