/*
 * Parses the text file at VEXLO_CASES, one case a line, expanding its runs of frames so that a
 * picture's index is its frame number. An unreadable file, or one without cases, throws rather
 * than giving an empty list.
 */
#include "support/cases.h"
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace expected {

namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

} // namespace

std::vector<Case> readCases() {
    const std::string path = VEXLO_CASES;
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::vector<Case> cases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        Case c;
        std::string roms;
        words >> c.name >> c.keys >> roms;
        // The dash holds the place of an empty script, since >> skips blanks and would take the
        // next word.
        if (c.keys == "-")
            c.keys.clear();
        c.roms = split(roms, ',');
        for (std::string run; words >> run;) {
            // "3-9:blank" has its dash before the colon and covers frames 3 to 9; in "3:blank"
            // dash is npos, not below colon, so last equals first.
            const auto colon = run.find(':'), dash = run.find('-');
            const int first = std::stoi(run.substr(0, std::min(colon, dash)));
            const int last =
                dash < colon ? std::stoi(run.substr(dash + 1, colon - dash - 1)) : first;
            // Runs must follow on without gap or overlap: after "0-2:aliased" three pictures are
            // stored, so the next run has to start at 3.
            if (colon == std::string::npos || first != int(c.pictures.size()) || last < first)
                throw std::runtime_error(path + ": bad run '" + run + "' in case " + c.name);
            c.pictures.insert(c.pictures.end(), size_t(last - first + 1),
                              pictureNamed(run.substr(colon + 1)));
        }
        if (c.pictures.empty())
            throw std::runtime_error(path + ": case " + c.name + " has no frames");
        cases.push_back(c);
    }
    if (cases.empty())
        throw std::runtime_error(path + ": no cases");
    return cases;
}

std::string letters(const std::vector<Picture>& pictures) {
    std::string s;
    for (Picture p : pictures)
        s += letterOf(p);
    return s;
}

} // namespace expected
