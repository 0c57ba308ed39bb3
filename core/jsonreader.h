// SPDX-FileCopyrightText: 2026 The nuperako developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nuperako {

// A JSON value read from text (RFC 8259): null, a flag, a number, a string,
// an array or an object. What a reader asks of it and it does not hold (a
// missing key, an index past the end, a string that is a number) reads as null.
class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    using Object = std::vector<std::pair<std::string, JsonValue>>; // in the text's order

    JsonValue() = default;

    // The text's one value, with white space around it; none if the text is not one.
    static std::optional<JsonValue> parse(std::string_view text);

    [[nodiscard]] bool isNull() const { return std::holds_alternative<std::nullptr_t>(m_value); }
    [[nodiscard]] bool isBool() const { return std::holds_alternative<bool>(m_value); }
    [[nodiscard]] bool isNumber() const { return std::holds_alternative<double>(m_value); }
    [[nodiscard]] bool isString() const { return std::holds_alternative<std::string>(m_value); }
    [[nodiscard]] bool isArray() const { return std::holds_alternative<Array>(m_value); }
    [[nodiscard]] bool isObject() const { return std::holds_alternative<Object>(m_value); }

    [[nodiscard]] bool flag() const;
    [[nodiscard]] double number() const;
    // The number, if it is an integer that JSON holds exactly.
    [[nodiscard]] std::optional<std::int64_t> integer() const;
    [[nodiscard]] const std::string &string() const;
    [[nodiscard]] const Array &items() const;
    [[nodiscard]] const Object &members() const;
    [[nodiscard]] const JsonValue &operator[](std::string_view key) const;
    [[nodiscard]] const JsonValue &operator[](std::size_t index) const;

private:
    friend class JsonParser;
    template <class T>
    explicit JsonValue(T value) : m_value(std::move(value))
    {
    }

    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> m_value{nullptr};
};

} // namespace nuperako
