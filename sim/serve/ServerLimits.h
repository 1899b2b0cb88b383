#pragma once
// What one client may take of the preview's server, in one place: the
// front that reads requests, the workers that answer them, the event
// streams and docs/SIMULATOR.md all follow this list. A client that goes
// past a limit is answered (431, 413, 408, 503) or dropped; the others go
// on being answered.

#include <chrono>
#include <cstddef>

namespace sim::serve::limits {

using namespace std::chrono_literals;

// A request's line and headers: at most this many bytes and lines (431).
inline constexpr size_t kHeadBytes = 16 * 1024;
inline constexpr size_t kHeaderLines = 100;
// They must all arrive within this time of the connection's first byte
// (408), however slowly they trickle in.
inline constexpr auto kHeadPatience = 5s;
// A kept-alive connection with no new request is closed after this.
inline constexpr auto kIdlePatience = 2s;
// A connection closed while its client may still be sending (a body too
// large, headers refused) is read and its bytes dropped for this long
// first, so the answer reaches the client rather than a reset.
inline constexpr auto kLingerPatience = 2s;
inline constexpr size_t kRequestsPerConnection = 100;
// A request's body, once decoded, whatever its transfer or content coding
// (413); on the wire, with a chunked coding's framing, at most twice that.
inline constexpr size_t kBodyBytes = 64 * 1024;
inline constexpr size_t kBodyWireBytes = 2 * kBodyBytes;
// Each read of a body and each write of an answer, and the whole body.
inline constexpr auto kSocketPatience = 5s;
inline constexpr auto kBodyPatience = 10s;
// Threads that answer requests; connections waiting for their headers
// take none, nor do event streams.
inline constexpr size_t kWorkers = 8;
// Connections still sending their headers, and open event streams; past
// these a new one is answered 503.
inline constexpr size_t kWaitingConnections = 1024;
inline constexpr size_t kEventStreams = 256;
// A stream whose page has read nothing of its news for this long is dropped.
inline constexpr auto kStreamStall = 30s;
// How often a quiet stream sends a comment, so a page that went away is
// noticed.
inline constexpr auto kStreamHeartbeat = 10s;
// How long a settings write waits for another process's lock on the
// settings file (its worker, not the host's thread), trying this often.
inline constexpr auto kSettingsLockPatience = 3s;
inline constexpr auto kSettingsLockRetry = 20ms;

} // namespace sim::serve::limits
