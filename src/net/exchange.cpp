#include "net/exchange.hpp"

namespace ovrel::net {

std::string defaultServerHost() { return OVREL_DEFAULT_HOST; }

}  // namespace ovrel::net
