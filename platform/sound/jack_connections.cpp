#include "platform/sound/jack_connections.h"

#include <jack/jack.h>

#include <memory>

namespace platform {

namespace {

struct ClientCloser {
  void operator()(jack_client_t* client) const { jack_client_close(client); }
};
using Client = std::unique_ptr<jack_client_t, ClientCloser>;

Client openClient(const std::string& server) {
  jack_status_t status{};
  const auto options = jack_options_t(JackNoStartServer | JackServerName | JackUseExactName);
  // A name of its own, so that it is never taken for the input's client.
  return Client(jack_client_open("Velanti-connections", options, &status, server.c_str()));
}

}  // namespace

std::vector<std::string> jackConnectionsOf(const std::string& server, const std::string& port) {
  std::vector<std::string> found;
  const Client client = openClient(server);
  if (!client) return found;
  jack_port_t* handle = jack_port_by_name(client.get(), port.c_str());
  if (!handle) return found;
  if (const char** names = jack_port_get_all_connections(client.get(), handle)) {
    for (const char** name = names; *name; ++name) found.emplace_back(*name);
    jack_free(names);
  }
  return found;
}

void connectJackPorts(const std::string& server, const std::vector<std::string>& sources, const std::string& port) {
  if (sources.empty()) return;
  const Client client = openClient(server);
  if (!client) return;
  // An instrument that has gone meanwhile is simply not connected.
  for (const std::string& source : sources) jack_connect(client.get(), source.c_str(), port.c_str());
}

}  // namespace platform
