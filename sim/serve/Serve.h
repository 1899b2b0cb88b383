#pragma once
// `quorvel-sim serve [--port N] [--root DIR]`: the live preview, until
// SIGINT or SIGTERM. The host runs on this thread; the HTTP server on
// threads of its own.

#include <filesystem>
#include <ostream>

namespace sim::serve {

// Port 0 takes any free port. Says where it serves on `out` once it
// listens; answers the exit status (0 stopped by a signal, 2 the port
// cannot be bound).
int serve(const std::filesystem::path& root, int port, std::ostream& out);

} // namespace sim::serve
