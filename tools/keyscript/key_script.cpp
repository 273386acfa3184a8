/*
 * Turns a key script's text into a list of holds and answers, for a frame, which keys and which
 * touch they give. Parsing cuts the text at commas, each item at its '@', the left side at '+' and
 * the right side at the first '-', and throws ParseError at the first problem, so a caller gets a
 * whole script or none. The queries scan the holds in the order written and change nothing, so
 * frames may be asked for in any order. They lean on a rule that parsing enforces: holds that
 * share a frame never touch different places.
 */
#include "keyscript/key_script.h"
#include <charconv>

namespace keyscript {

namespace {

// Keeps the rows of NDS_KEYS whose bit is in kScriptKeys, in the table's order; a name left out
// here is refused by keyOf as unknown.
std::vector<KeyName> scriptKeyNames() {
#define KEY_NAME(name, bit) {#name, uint16_t(KEY_##name)},
    constexpr KeyName all[] = {NDS_KEYS(KEY_NAME)};
#undef KEY_NAME
    std::vector<KeyName> names;
    for (const KeyName& k : all)
        if (k.key & kScriptKeys)
            names.push_back(k);
    return names;
}

} // namespace

// Built during static initialization, so another file's static initializer must not parse a
// script: this list may still be empty then.
const std::vector<KeyName> kKeyNames = scriptKeyNames();

namespace {

// Empty parts are kept, so "A,,B" gives "A", "" and "B", and an empty text gives one empty part.
// The callers need them to report a doubled or trailing separator.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find(separator, start);
        // With no separator left, end is npos and the count runs past the text; substr cuts it to
        // what remains.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

uint64_t frameNumber(const std::string& text, const std::string& item) {
    if (text.empty())
        throw ParseError("key script item '" + item + "': a frame number is missing" +
                         (item.find("@-") != std::string::npos ? " (frames count from 0 up)" : ""));
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    // For an unsigned value from_chars takes no sign and skips no spaces, and it stops at the
    // first non-digit, so "3x" is caught below by stop falling short of end.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::result_out_of_range)
        throw ParseError("key script item '" + item + "': frame " + text + " is too large");
    if (error != std::errc() || stop != end)
        throw ParseError("key script item '" + item + "': '" + text +
                         "' is not a frame number (a whole number from 0)");
    return value;
}

std::string allNames() {
    std::string names;
    for (const KeyName& k : kKeyNames)
        names += std::string(" ") + k.name;
    return names;
}

uint16_t keyOf(const std::string& name, const std::string& item) {
    if (name.empty())
        throw ParseError("key script item '" + item +
                         "': an empty key name (keys are joined by one '+', as in L+R@3)");
    for (const KeyName& k : kKeyNames)
        if (name == k.name)
            return k.key;
    throw ParseError("key script item '" + item + "': unknown key '" + name +
                     "' (keys:" + allNames() + ")");
}

constexpr const char kTouch[] = "TOUCH=";

// A coordinate of TOUCH=X:Y, below limit.
uint8_t coordinate(const std::string& text, int limit, const char* axis, const std::string& item) {
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end)
        throw ParseError("key script item '" + item + "': the touch's " + axis + " '" + text +
                         "' is not a whole number (a touch is TOUCH=X:Y, as TOUCH=120:80)");
    // limit must be at most 256, or the narrowing to uint8_t below would lose bits.
    if (value >= unsigned(limit))
        throw ParseError("key script item '" + item + "': the touch's " + axis + " " + text +
                         " is off the lower screen (" + axis + " runs from 0 to " +
                         std::to_string(limit - 1) + ")");
    return uint8_t(value);
}

Touch touchOf(const std::string& name, const std::string& item) {
    // sizeof counts the terminating zero, hence the 1: "TOUCH=120:80" leaves "120:80". The name
    // must already be known to start with kTouch.
    const std::string point = name.substr(sizeof kTouch - 1);
    const std::string::size_type colon = point.find(':');
    if (colon == std::string::npos)
        throw ParseError("key script item '" + item + "': a touch is TOUCH=X:Y, as TOUCH=120:80");
    return {true, coordinate(point.substr(0, colon), SCREEN_WIDTH, "x", item),
            coordinate(point.substr(colon + 1), SCREEN_HEIGHT, "y", item)};
}

} // namespace

KeyScript KeyScript::parse(const std::string& text) {
    KeyScript script;
    if (text.empty())
        return script;
    const std::vector<std::string> items = split(text, ',');
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        if (item.empty())
            throw ParseError(
                std::string("key script: item ") + std::to_string(i + 1) + " is empty (" +
                (i + 1 == items.size() ? "a comma at the end" : "two commas in a row") + ")");
        const std::string::size_type at = item.find('@');
        if (at == std::string::npos)
            throw ParseError("key script item '" + item + "' has no '@FRAME'");
        Hold hold{0, 0, 0, {}};
        for (const std::string& name : split(item.substr(0, at), '+')) {
            // rfind from position 0 can match only at the start, so this is a prefix test.
            if (name.rfind(kTouch, 0) != 0) {
                // Naming a key twice in an item is harmless, as its bit is merely set again.
                hold.keys |= keyOf(name, item);
                continue;
            }
            if (hold.touch.down)
                throw ParseError("key script item '" + item + "' touches twice");
            hold.touch = touchOf(name, item);
        }
        const std::string frames = item.substr(at + 1);
        const std::string::size_type dash = frames.find('-');
        // Without a dash, substr(0, npos) is the whole text and the hold lasts one frame. In
        // "5-9-12" the second number is "9-12", which frameNumber refuses.
        hold.first = frameNumber(frames.substr(0, dash), item);
        hold.last =
            dash == std::string::npos ? hold.first : frameNumber(frames.substr(dash + 1), item);
        if (hold.last < hold.first)
            throw ParseError("key script item '" + item + "': the frame range runs backwards");
        // Two inclusive ranges share a frame when each starts no later than the other ends: 5-9
        // and 9-12 meet at 9, as 5 <= 12 and 9 <= 9. Overlapping touches on the same pixel are
        // allowed.
        if (hold.touch.down)
            for (const Hold& h : script.holds_)
                if (h.touch.down && h.touch != hold.touch && hold.first <= h.last &&
                    h.first <= hold.last)
                    throw ParseError("key script item '" + item +
                                     "' touches another place in a frame another item touches (" +
                                     "one pen: one touch a frame)");
        script.holds_.push_back(hold);
    }
    return script;
}

// The first match is enough, since parse lets no other hold touch elsewhere in that frame.
Touch KeyScript::touchAt(uint64_t frame) const {
    for (const Hold& h : holds_)
        if (h.touch.down && frame >= h.first && frame <= h.last)
            return h.touch;
    return {};
}

bool KeyScript::touches() const {
    for (const Hold& h : holds_)
        if (h.touch.down)
            return true;
    return false;
}

// Overlapping holds add up: with "R@3,L@2-4", frame 3 gives both keys and frame 4 only L.
uint16_t KeyScript::keysAt(uint64_t frame) const {
    uint16_t keys = 0;
    for (const Hold& h : holds_)
        if (frame >= h.first && frame <= h.last)
            keys |= h.keys;
    return keys;
}

} // namespace keyscript
