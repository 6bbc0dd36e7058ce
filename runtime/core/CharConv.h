#pragma once
// std::from_chars for floats where the standard library lacks it (the browser build's libc++
// 14 has only the integer forms). Same contract: no leading space or '+', the longest number
// at the front, errc::invalid_argument when there is none.
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>
#include <version>

namespace qt {

inline std::from_chars_result FromChars(const char* first, const char* last, float& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    const std::string text(first, last);  // strtof wants a terminated string
    const bool plain = !text.empty() && text[0] != '+' && !std::isspace(static_cast<unsigned char>(text[0])) &&
                       text.find_first_of("xX") == std::string::npos;
    char* end = nullptr;
    const float parsed = plain ? std::strtof(text.c_str(), &end) : 0.0f;
    if (!plain || end == text.c_str()) return {first, std::errc::invalid_argument};
    value = parsed;
    return {first + (end - text.c_str()), std::errc()};
#endif
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    return std::from_chars(first, last, value);
}

}  // namespace qt
