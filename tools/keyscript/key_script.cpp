/*
 * Turns the text of a key script into a list of holds and answers which keys are down in a given
 * frame. parse splits the text at commas, then each item at '@', its keys at '+' and its frames at
 * '-'. The helpers are handed the whole item as well, so that their errors can quote it. The table
 * of names is built once from NDS_KEYS and serves both the lookup and the list in the unknown-key
 * message.
 */
#include "keyscript/key_script.h"
#include <charconv>

namespace keyscript {

namespace {

std::vector<KeyName> scriptKeyNames() {
// Each entry of NDS_KEYS becomes its name as text beside its KEY_ constant, so a key added there
// is picked up here if kScriptKeys includes it.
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

const std::vector<KeyName> kKeyNames = scriptKeyNames();

namespace {

// Empty parts are kept, so that callers can refuse them: "A++B" gives "A", "" and "B", and an
// empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type end = text.find(separator, start);
        // At the last part end is npos, and substr cuts the oversized count to what is left.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

uint64_t frameNumber(const std::string& text, const std::string& item) {
    // "R@-3" lands here, as the text before its dash is empty; the hint explains that case.
    if (text.empty())
        throw ParseError("key script item '" + item + "': a frame number is missing" +
                         (item.find("@-") != std::string::npos ? " (frames count from 0 up)" : ""));
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::result_out_of_range)
        throw ParseError("key script item '" + item + "': frame " + text + " is too large");
    // from_chars stops at the first character that is no digit, so "12x" yields 12 with stop short
    // of end and is refused. A leading space or plus sign fails too.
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

} // namespace

KeyScript KeyScript::parse(const std::string& text) {
    KeyScript script;
    // Returned early because split would make one empty item of it, which the loop refuses.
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
        Hold hold{0, 0, 0};
        // "L+R@10-12" sets both bits; a key named twice changes nothing.
        for (const std::string& name : split(item.substr(0, at), '+'))
            hold.keys |= keyOf(name, item);
        const std::string frames = item.substr(at + 1);
        const std::string::size_type dash = frames.find('-');
        hold.first = frameNumber(frames.substr(0, dash), item);
        // A single frame is a range of one: "R@3" gives first and last 3. Only the first dash
        // divides, so "1-2-3" fails on "2-3".
        hold.last =
            dash == std::string::npos ? hold.first : frameNumber(frames.substr(dash + 1), item);
        if (hold.last < hold.first)
            throw ParseError("key script item '" + item + "': the frame range runs backwards");
        script.holds_.push_back(hold);
    }
    return script;
}

// Holds may overlap and their keys add up. With "R@3,L+R@10-12", frame 3 gives R, frame 11 gives L
// and R, and frame 5 gives 0.
uint16_t KeyScript::keysAt(uint64_t frame) const {
    uint16_t keys = 0;
    for (const Hold& h : holds_)
        if (frame >= h.first && frame <= h.last)
            keys |= h.keys;
    return keys;
}

} // namespace keyscript
