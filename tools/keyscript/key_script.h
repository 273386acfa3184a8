#pragma once
// Key scripts: comma-separated items KEYS@F (held during frame F) or KEYS@F-G (frames F through
// G), frames counted from 0, KEYS one key name or several joined by '+', for example
// "R@3,L+R@10-12". Key names: A B SELECT START RIGHT LEFT UP DOWN R L X Y.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace keyscript {

// The console's key bits (KEYPAD_BITS); X and Y sit above the ARM9's ten.
enum Key : uint16_t {
    A = 1 << 0,
    B = 1 << 1,
    SELECT = 1 << 2,
    START = 1 << 3,
    RIGHT = 1 << 4,
    LEFT = 1 << 5,
    UP = 1 << 6,
    DOWN = 1 << 7,
    R = 1 << 8,
    L = 1 << 9,
    X = 1 << 10,
    Y = 1 << 11,
};

struct KeyName {
    const char* name;
    Key key;
};
extern const KeyName kKeyNames[12];

struct Hold {
    uint16_t keys;
    uint64_t first, last; // frames, inclusive
};

struct ParseError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

class KeyScript {
  public:
    KeyScript() = default;
    // Throws ParseError with a message that names the offending item.
    static KeyScript parse(const std::string& text);
    // The keys held during frame.
    uint16_t keysAt(uint64_t frame) const;
    const std::vector<Hold>& holds() const { return holds_; }

  private:
    std::vector<Hold> holds_;
};

} // namespace keyscript
