#pragma once
// Key scripts: comma-separated items KEYS@F (held during frame F) or KEYS@F-G (frames F through
// G), frames counted from 0, KEYS one key name or several joined by '+', for example
// "R@3,L+R@10-12". Key names are those of nds/keys.h: the console's buttons A B SELECT START RIGHT
// LEFT UP DOWN R L X Y, and LID, held while the lid is closed; keys are KEYPAD_BITS. TOUCH=X:Y
// among them holds the pen on pixel (X, Y) of the lower screen: "TOUCH=120:80@5-9".
#include "machine/touch.h"
#include "nds/keys.h"
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace keyscript {

struct KeyName {
    const char* name;
    uint16_t key;
};
// The keys a script can hold, in the order of KEYPAD_BITS.
extern const std::vector<KeyName> kKeyNames;

struct Hold {
    uint16_t keys;
    uint64_t first, last; // frames, inclusive
    Touch touch;
};

struct ParseError : std::invalid_argument {
    using std::invalid_argument::invalid_argument;
};

class KeyScript {
  public:
    KeyScript() = default;
    // Throws ParseError with a message that names the offending item: a touch off the lower
    // screen, or two touches at different places in one frame, among them.
    static KeyScript parse(const std::string& text);
    // The keys held during frame.
    uint16_t keysAt(uint64_t frame) const;
    // The touch during frame, if any.
    Touch touchAt(uint64_t frame) const;
    bool touches() const;
    const std::vector<Hold>& holds() const { return holds_; }

  private:
    std::vector<Hold> holds_;
};

} // namespace keyscript
