/*
 * Splits a captured program trace into lines and checks that expected lines occur in it in order,
 * with other lines allowed between them, so tests can make assertions about what a run printed.
 */
#include "support/trace_support.h"

#include <algorithm>
#include <sstream>

namespace pimbley::testing {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // std::getline removes only the LF, so the trailing CR is dropped here to make CRLF and LF
        // text give the same lines.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool ContainsInOrder(const std::vector<std::string>& lines,
                     const std::vector<std::string>& expected, std::string& why) {
    auto at = lines.begin();
    for (const std::string& want : expected) {
        // Each search starts just past the previous match, so one trace line can never satisfy two
        // expected entries.
        at = std::find(at, lines.end(), want);
        if (at == lines.end()) {
            why = "'" + want + "' does not follow in the trace";
            return false;
        }
        ++at;
    }
    return true;
}

}  // namespace pimbley::testing
