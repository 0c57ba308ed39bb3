// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nuperako::pool {

// Which requests come from the server's own pages. A request names the host it
// was sent to: the server answers only its IP addresses, localhost and the
// names it is given (its machine's, and those a school reaches it by), so that
// another site's page cannot reach it through a name of that site's own (DNS
// rebinding). A WebSocket is opened only from a page of the server's own
// origin: a browser says the page's origin, and another site's is refused.
class HostRule {
public:
    // names: the host names accepted besides IP addresses and localhost, any case.
    explicit HostRule(std::vector<std::string> names);

    // Whether a request's Host header ("name", "name:port", "1.2.3.4:8088", "[::1]:8088") is one of ours.
    [[nodiscard]] bool accepts(std::string_view host) const;
    // Whether a WebSocket's Origin header is the page of the request's Host ("http://name:port");
    // a request without an Origin is no browser's page, and is not another site's.
    [[nodiscard]] static bool sameOrigin(std::string_view origin, std::string_view host);

private:
    std::vector<std::string> m_names; // in lower case
};

} // namespace nuperako::pool
