#pragma once
// `quorvel-sim serve [--port N] [--root DIR | --temporary]`: the live preview, until
// SIGINT or SIGTERM. The host runs on this thread; the HTTP server on
// threads of its own.

#include <filesystem>
#include <ostream>

namespace sim::serve {

// Port 0 takes any free port. Says where it serves, and on which root,
// lasting or removed at the stop (`temporaryRoot`), on `out` once it
// listens; answers the exit status (0 stopped by a signal, 2 the port
// cannot be bound).
int serve(const std::filesystem::path& root, bool temporaryRoot, int port, std::ostream& out);

} // namespace sim::serve
