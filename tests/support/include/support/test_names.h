#pragma once
// GoogleTest case names from a row's own text, so that a test's name says what it checks and is
// the same in every build: letters and digits kept, every other character spelled as a word
// ("R@1-2" is "R_at_1_to_2"), the empty text "none".
#include <string>
#include <string_view>

namespace expected {

std::string testName(std::string_view text);
// A name that is already nearly one, such as a machine's ("desmume-jit"): every character but a
// letter or a digit becomes '_'.
std::string identifier(std::string_view text);

} // namespace expected
