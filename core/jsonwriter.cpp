// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "core/jsonwriter.h"

#include <cstdio>

namespace nuperako {

// A comma goes before every value except the first in a container and one that follows a key,
// which left a ':' at the end. back() is read only when m_first is false, and by then text has
// been written. For beginObject, key("a"), value(1), key("b"), the output is {"a":1,"b":
void JsonWriter::separate()
{
    if (!m_first && m_text.back() != ':')
        m_text += ',';
    m_first = false;
}

JsonWriter &JsonWriter::beginObject()
{
    separate();
    m_text += '{';
    m_first = true;
    return *this;
}

JsonWriter &JsonWriter::endObject()
{
    // m_first becomes false so that a sibling after this container gets its comma.
    m_text += '}';
    m_first = false;
    return *this;
}

JsonWriter &JsonWriter::beginArray()
{
    separate();
    m_text += '[';
    m_first = true;
    return *this;
}

JsonWriter &JsonWriter::endArray()
{
    m_text += ']';
    m_first = false;
    return *this;
}

JsonWriter &JsonWriter::key(std::string_view name)
{
    value(name);
    m_text += ':';
    return *this;
}

JsonWriter &JsonWriter::value(std::string_view text)
{
    separate();
    m_text += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            m_text += '\\';
            m_text += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            m_text += escaped;
        } else {
            m_text += c; // UTF-8 passes through
        }
    }
    m_text += '"';
    return *this;
}

JsonWriter &JsonWriter::value(std::int64_t number)
{
    separate();
    m_text += std::to_string(number);
    return *this;
}

JsonWriter &JsonWriter::value(double number)
{
    separate();
    char digits[32];
    // Seventeen significant digits are enough for any double to read back as the same value.
    std::snprintf(digits, sizeof digits, "%.17g", number); // exactly, as JavaScript reads it
    m_text += digits;
    return *this;
}

JsonWriter &JsonWriter::value(bool flag)
{
    separate();
    m_text += flag ? "true" : "false";
    return *this;
}

JsonWriter &JsonWriter::null()
{
    separate();
    m_text += "null";
    return *this;
}

JsonWriter &JsonWriter::cssColor(std::optional<Rgb> c)
{
    if (!c)
        return null();
    constexpr char kDigits[] = "0123456789abcdef";
    std::string css = "#";
    // Each part is written as two hex digits, high nibble first, so parts must lie in 0..255: a
    // green of 128 gives "80".
    for (const int part : {c->red, c->green, c->blue})
        css += {kDigits[part >> 4], kDigits[part & 15]};
    return value(css);
}

} // namespace nuperako
