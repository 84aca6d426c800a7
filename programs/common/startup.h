// Snow programs, start-up: opens the graph and, when that fails, says why on standard
// error and what to do, so that a program never runs blind.
#pragma once

#include <cstdint>
#include <string>

namespace snow {

// The one-line message for a failed open, or "" when the result is a working graph.
std::string open_failure_message(int16_t result);
// Opens the graph; on failure prints the message to standard error and returns false.
bool open_graph(int16_t driver, int16_t mode, const char* title);

}  // namespace snow
