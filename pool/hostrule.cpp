// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/hostrule.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace nuperako::pool {

namespace {

std::string lower(std::string_view text)
{
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// A Host header's name and port: "[::1]:80" is "[::1]" and "80"; no port, an empty one.
std::pair<std::string_view, std::string_view> split(std::string_view host)
{
    const std::size_t bracket = host.rfind(']');
    const std::size_t colon = host.rfind(':');
    if (colon == std::string_view::npos || (bracket != std::string_view::npos && colon < bracket))
        return {host, {}};
    return {host.substr(0, colon), host.substr(colon + 1)};
}

bool isPort(std::string_view port)
{
    return port.size() <= 5 && std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; });
}

// An IP address as a URL writes it: four decimal parts, or an IPv6 address in brackets. No DNS
// name stands behind it, so no other site can point it at this server.
bool isIpLiteral(std::string_view name)
{
    if (name.size() > 2 && name.front() == '[' && name.back() == ']')
        return std::ranges::all_of(name.substr(1, name.size() - 2), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0 || c == ':' || c == '.';
        });
    int parts = 0;
    std::size_t digits = 0;
    for (const char c : name) {
        if (c == '.') {
            if (digits == 0)
                return false;
            ++parts;
            digits = 0;
        } else if (c >= '0' && c <= '9' && digits < 3) {
            ++digits;
        } else {
            return false;
        }
    }
    return parts == 3 && digits > 0;
}

// name:port with the scheme's port when the text has none, in lower case.
std::string hostPort(std::string_view host, std::string_view defaultPort)
{
    const auto [name, port] = split(host);
    return lower(name) + ':' + std::string(port.empty() ? defaultPort : port);
}

} // namespace

HostRule::HostRule(std::vector<std::string> names)
{
    names.emplace_back("localhost");
    std::ranges::transform(names, std::back_inserter(m_names), lower);
}

bool HostRule::accepts(std::string_view host) const
{
    const auto [name, port] = split(host);
    if (name.empty() || !isPort(port))
        return false;
    const std::string n = lower(name);
    return isIpLiteral(n) || std::ranges::find(m_names, n) != m_names.end();
}

bool HostRule::sameOrigin(std::string_view origin, std::string_view host)
{
    if (origin.empty())
        return true;
    for (const auto &[scheme, port] : {std::pair{"http://", "80"}, std::pair{"https://", "443"}}) {
        if (lower(origin.substr(0, std::string_view(scheme).size())) == scheme)
            return hostPort(origin.substr(std::string_view(scheme).size()), port) == hostPort(host, port);
    }
    return false; // "null", a file's page, another scheme
}

} // namespace nuperako::pool
