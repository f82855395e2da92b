// The connections a user made by hand to the instrument input's JACK port
// (in a patchbay, with jack_connect): read before the port is closed and
// made again once it is open, so that a reconnect does not drop them.
// FluidSynth keeps its JACK client to itself, so a short-lived client of
// the program's own reads and makes them.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The ports connected to `port` ("client:port") on the JACK server `server`;
// empty when there is none or the server does not answer.
std::vector<std::string> jackConnectionsOf(const std::string& server, const std::string& port);

// Connects each of `sources` to `port` again, where both exist and are not
// connected yet.
void connectJackPorts(const std::string& server, const std::vector<std::string>& sources, const std::string& port);

}  // namespace platform
