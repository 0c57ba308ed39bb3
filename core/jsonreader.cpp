// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#include "core/jsonreader.h"

#include "core/jsonnumber.h"

#include <charconv>
#include <cmath>

namespace nuperako {

namespace {

// Deeper than anything the program writes, shallow enough for any stack.
constexpr int kMaxDepth = 32;

// One static null for the lookups to return by reference when a key or index is missing; it lives
// as long as the program.
const JsonValue &nullValue()
{
    static const JsonValue null;
    return null;
}

// Encodes one code point in one to four bytes by its range. U+00E9 gives 0xC3 (0xC0 | 0xE9 >> 6)
// and 0xA9 (0x80 | 0x29). escapedCharacter yields at most 0x10FFFF, which fits the four-byte form.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

// A recursive descent over the text, one value at a time.
class JsonParser {
public:
    // Only a view is held, so the text must outlive the parser.
    explicit JsonParser(std::string_view text) : m_text(text) {}

    // Only white space may follow the one value. For "1 2" the value is 1, but the position stops
    // at "2", not at the end, so the whole text is refused.
    std::optional<JsonValue> whole()
    {
        std::optional<JsonValue> v = value(0);
        skipSpace();
        if (!v || m_at != m_text.size())
            return std::nullopt;
        return v;
    }

private:
    // A value inside more than kMaxDepth containers is refused, which bounds the recursion. Empty
    // or all-space text gives none. Anything not starting with a brace, bracket, quote or t, f, n
    // is tried as a number, and number() refuses it when no digits follow.
    std::optional<JsonValue> value(int depth)
    {
        skipSpace();
        if (depth > kMaxDepth || m_at >= m_text.size())
            return std::nullopt;
        switch (m_text[m_at]) {
        case '{': return object(depth);
        case '[': return array(depth);
        case '"': {
            std::optional<std::string> s = string();
            return s ? std::optional(JsonValue(std::move(*s))) : std::nullopt;
        }
        case 't': return word("true") ? std::optional(JsonValue(true)) : std::nullopt;
        case 'f': return word("false") ? std::optional(JsonValue(false)) : std::nullopt;
        case 'n': return word("null") ? std::optional(JsonValue()) : std::nullopt;
        default: return number();
        }
    }

    // Members keep the text's order, and a repeated key is kept twice; operator[] finds the first.
    // A trailing comma, as in {"a":1,}, fails because string() needs a quote after the comma.
    std::optional<JsonValue> object(int depth)
    {
        ++m_at; // {
        JsonValue::Object members;
        skipSpace();
        if (take('}'))
            return JsonValue(std::move(members));
        do {
            skipSpace();
            std::optional<std::string> key = string();
            skipSpace();
            if (!key || !take(':'))
                return std::nullopt;
            std::optional<JsonValue> v = value(depth + 1);
            if (!v)
                return std::nullopt;
            members.emplace_back(std::move(*key), std::move(*v));
            skipSpace();
        } while (take(','));
        return take('}') ? std::optional(JsonValue(std::move(members))) : std::nullopt;
    }

    // A trailing comma, as in [1,], fails because value() then tries "]" as a number.
    std::optional<JsonValue> array(int depth)
    {
        ++m_at; // [
        JsonValue::Array items;
        skipSpace();
        if (take(']'))
            return JsonValue(std::move(items));
        do {
            std::optional<JsonValue> v = value(depth + 1);
            if (!v)
                return std::nullopt;
            items.push_back(std::move(*v));
            skipSpace();
        } while (take(','));
        return take(']') ? std::optional(JsonValue(std::move(items))) : std::nullopt;
    }

    // Raw control characters are refused, and bytes from 0x80 up are copied unchecked. Text that
    // ends before the closing quote, even right after a backslash, gives none.
    std::optional<std::string> string()
    {
        if (!take('"'))
            return std::nullopt;
        std::string out;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size())
                return std::nullopt;
            switch (m_text[m_at++]) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                std::optional<char32_t> c32 = escapedCharacter();
                if (!c32)
                    return std::nullopt;
                appendUtf8(out, *c32);
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // After "\u": one character, or a pair of surrogates for one beyond the basic plane.
    std::optional<char32_t> escapedCharacter()
    {
        const std::optional<char32_t> first = hex4();
        if (!first || (*first >= 0xDC00 && *first < 0xE000))
            return std::nullopt;
        if (*first < 0xD800 || *first >= 0xDC00)
            return first;
        if (!take('\\') || !take('u'))
            return std::nullopt;
        const std::optional<char32_t> second = hex4();
        if (!second || *second < 0xDC00 || *second >= 0xE000)
            return std::nullopt;
        return 0x10000 + ((*first - 0xD800) << 10) + (*second - 0xDC00);
    }

    std::optional<char32_t> hex4()
    {
        // The size test comes first so the four characters are never read past the end. from_chars
        // in base 16 takes either case, and the end check refuses anything shorter than four hex
        // digits.
        if (m_text.size() - m_at < 4)
            return std::nullopt;
        unsigned code = 0;
        const char *begin = m_text.data() + m_at;
        const auto [end, error] = std::from_chars(begin, begin + 4, code, 16);
        if (error != std::errc() || end != begin + 4)
            return std::nullopt;
        m_at += 4;
        return static_cast<char32_t>(code);
    }

    // A number as JSON writes it: an optional minus, digits without a leading zero, a fraction, an exponent.
    // Integers are read exactly; a fraction or an exponent (which the program never writes) to within a
    // rounding, without the C library's locale-bound strtod.
    std::optional<JsonValue> number()
    {
        // No plus sign is allowed. "0" and "-0" pass, and "01" fails the leading-zero test;
        // indexing integerStart is valid because digits() found at least one.
        const bool negative = take('-');
        const std::size_t integerStart = m_at;
        if (!digits() || (m_text[integerStart] == '0' && m_at - integerStart > 1))
            return std::nullopt;
        double mantissa = digitsValue(integerStart, m_at);
        int exponent = 0;
        if (take('.')) {
            const std::size_t fractionStart = m_at;
            if (!digits())
                return std::nullopt;
            // The fraction's digits are folded into the mantissa, and the exponent drops by their
            // count: "12.5" gives 125 with exponent -1, so 12.5.
            mantissa =
                mantissa * std::pow(10.0, static_cast<double>(m_at - fractionStart)) + digitsValue(fractionStart, m_at);
            exponent -= static_cast<int>(m_at - fractionStart);
        }
        if (take('e') || take('E')) {
            // After a "+" the sign is up; otherwise a "-" is taken if there is one. More than four
            // exponent digits are refused, so e stays well within int.
            const bool down = !take('+') && take('-');
            const std::size_t exponentStart = m_at;
            if (!digits() || m_at - exponentStart > 4)
                return std::nullopt;
            const auto e = static_cast<int>(digitsValue(exponentStart, m_at));
            exponent += down ? -e : e;
        }
        // With no fraction and no exponent, pow is skipped, so integers that a double holds
        // exactly come out exact.
        const double magnitude = exponent == 0 ? mantissa : mantissa * std::pow(10.0, exponent);
        return JsonValue(negative ? -magnitude : magnitude);
    }

    // Accumulates in a double, exact while the running value stays within 2^53.
    [[nodiscard]] double digitsValue(std::size_t from, std::size_t to) const
    {
        double n = 0;
        for (std::size_t i = from; i < to; ++i)
            n = n * 10 + (m_text[i] - '0');
        return n;
    }

    bool digits()
    {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        return m_at > start;
    }

    // substr stops at the text's end, so a short remainder such as "tru" just compares unequal.
    bool word(std::string_view w)
    {
        if (m_text.substr(m_at, w.size()) != w)
            return false;
        m_at += w.size();
        return true;
    }

    bool take(char c)
    {
        if (m_at >= m_text.size() || m_text[m_at] != c)
            return false;
        ++m_at;
        return true;
    }

    // Only the four characters JSON counts as white space are skipped.
    void skipSpace()
    {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

std::optional<JsonValue> JsonValue::parse(std::string_view text)
{
    return JsonParser(text).whole();
}

// Anything but true, including a non-bool, reads as false.
bool JsonValue::flag() const
{
    const bool *b = std::get_if<bool>(&m_value);
    return b != nullptr && *b;
}

// A non-number reads as 0, so number() alone cannot tell 0 from a missing value; isNumber() can.
double JsonValue::number() const
{
    const double *d = std::get_if<double>(&m_value);
    return d != nullptr ? *d : 0;
}

std::optional<std::int64_t> JsonValue::integer() const
{
    // A value that is not a number gives none without calling exactJsonInteger.
    return isNumber() ? exactJsonInteger(number()) : std::nullopt;
}

const std::string &JsonValue::string() const
{
    static const std::string empty;
    const std::string *s = std::get_if<std::string>(&m_value);
    return s != nullptr ? *s : empty;
}

const JsonValue::Array &JsonValue::items() const
{
    static const Array none;
    const Array *a = std::get_if<Array>(&m_value);
    return a != nullptr ? *a : none;
}

const JsonValue::Object &JsonValue::members() const
{
    static const Object none;
    const Object *o = std::get_if<Object>(&m_value);
    return o != nullptr ? *o : none;
}

// A linear search that returns the first member with the key. A non-object, or a missing key,
// gives the shared null.
const JsonValue &JsonValue::operator[](std::string_view key) const
{
    if (const Object *o = std::get_if<Object>(&m_value)) {
        for (const auto &[name, v] : *o) {
            if (name == key)
                return v;
        }
    }
    return nullValue();
}

const JsonValue &JsonValue::operator[](std::size_t index) const
{
    const Array &a = items();
    return index < a.size() ? a[index] : nullValue();
}

} // namespace nuperako
