// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "pool/seatname.h"

#include "pool/protocol.h"

#include <cstdint>
#include <vector>

namespace nuperako::pool {

namespace {

// Trimmed from both ends of a name like an ASCII space; spaces inside a name stay.
constexpr char32_t kIdeographicSpace = U'\u3000';

// The code points of UTF-8 text, or none if it is not well formed.
std::optional<std::vector<char32_t>> decode(std::string_view text)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        char32_t c = 0;
        if (lead < 0x80) {
            length = 1;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            c = lead & 0x1FU;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            c = lead & 0x0FU;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            c = lead & 0x07U;
        } else {
            return std::nullopt;
        }
        // A sequence cut off by the end of the text makes the whole text malformed.
        if (i + length > text.size())
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xC0U) != 0x80U)
                return std::nullopt;
            // Each continuation byte adds six bits: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 =
            // 0xE9.
            c = (c << 6U) | (next & 0x3FU);
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        constexpr char32_t kMinOf[] = {0, 0, 0x80, 0x800, 0x10000};
        // kMinOf is indexed by length: E0 80 80 decodes to 0, below 0x800, and is refused.
        if (c < kMinOf[length] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            return std::nullopt;
        out.push_back(c);
        i += length;
    }
    return out;
}

// What a name loses: controls and line breaks, the marks that turn the direction of text
// (a seat could show another's name backwards), and the invisible characters of no width.
bool isDropped(char32_t c)
{
    // Tab and line feed are C0 controls, so they are dropped rather than kept as spaces.
    const bool control = c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == U'\u2028' || c == U'\u2029';
    const bool bidi = c == U'\u061C' || c == U'\u200E' || c == U'\u200F' || (c >= U'\u202A' && c <= U'\u202E') ||
                      (c >= U'\u2066' && c <= U'\u2069');
    const bool invisible = (c >= U'\u200B' && c <= U'\u200D') || c == U'\u2060' || c == U'\uFEFF';
    return control || bidi || invisible;
}

void encode(char32_t c, std::string &out)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    const int continuations = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
    // The lead byte takes the bits above the continuations: 0xE9 needs one, so 0xC0 | 0x03 = 0xC3,
    // then 0x80 | 0x29 = 0xA9.
    out += static_cast<char>(kLead[continuations] | (c >> (6 * continuations)));
    for (int k = continuations - 1; k >= 0; --k)
        out += static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F));
}

bool isSpace(char32_t c)
{
    return c == U' ' || c == kIdeographicSpace;
}

} // namespace

std::string defaultSeatName(int number)
{
    // A seat numbered 7 is named "7番".
    return std::to_string(number) + "番";
}

std::optional<std::string> seatName(std::string_view typed)
{
    std::optional<std::vector<char32_t>> points = decode(typed);
    if (!points)
        return std::nullopt;
    // Dropping comes before trimming, so spaces that only a dropped character kept inside are
    // trimmed too.
    std::erase_if(*points, isDropped);
    std::size_t first = 0;
    std::size_t last = points->size();
    while (first < last && isSpace((*points)[first]))
        ++first;
    while (last > first && isSpace((*points)[last - 1]))
        --last;
    // The limit counts code points, not bytes: twelve kana (36 bytes) pass, thirteen ASCII letters
    // do not; a name of only spaces is refused.
    if (first == last || last - first > protocol::kMaxSeatLength)
        return std::nullopt;
    std::string name;
    for (std::size_t i = first; i < last; ++i)
        encode((*points)[i], name);
    return name;
}

} // namespace nuperako::pool
