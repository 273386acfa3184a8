// Key scripts from anywhere: each is accepted or refused with ParseError, never anything else, and
// an accepted one answers for any frame.
#include "keyscript/key_script.h"
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const keyscript::KeyScript script = keyscript::KeyScript::parse(text);
        for (const keyscript::Hold& h : script.holds()) {
            if (h.last < h.first || (script.keysAt(h.first) & h.keys) != h.keys)
                std::abort();
        }
        (void)script.keysAt(~0ull);
    } catch (const keyscript::ParseError&) {
    }
    return 0;
}
