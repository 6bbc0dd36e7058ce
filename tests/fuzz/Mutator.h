/*
 * Damages text step by step, with every choice drawn from one seeded generator. Mutate applies a
 * few edits in a row, each to the result of the last, and Word does the same for a single word or
 * swaps it for a ready-made token. Since all draws share the generator, the order of calls is part
 * of a case: adding, removing or moving a draw changes what a given seed makes from there on. The
 * standard library decides how a range is drawn, so a seed repeats for certain only with the same
 * library.
 */
#pragma once
// A seeded mutator for text inputs (data files, input scripts, command-line words): a few random
// edits a case, biased towards the values loaders get wrong (huge, tiny, negative, non-numbers,
// broken nesting). The same seed gives the same case, so a failure names its seed.
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace qt::test {

class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    // One to four edits on the caller's copy. A later edit may hit a token an earlier one put in,
    // or find the text already empty.
    std::string Mutate(std::string text) {
        for (int edits = 1 + Roll(4); edits > 0; --edits) Edit(text);
        return text;
    }
    // A word that a loader must take or refuse: a token, a number or a cut of `around`.
    std::string Word(std::string_view around) {
        if (Roll(3) == 0) return Token();
        return Mutate(std::string(around));
    }
    // Gives 0 to below - 1. below must be at least 1, as the distribution is undefined for an
    // empty range.
    int Roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }

private:
    // Several numbers sit just past a type's end: 2147483648 is one above the 32-bit signed
    // maximum, and 1e308 fits a double but not a float. Adding or reordering entries changes the
    // cases that existing seeds make.
    static constexpr const char* kTokens[] = {"0",
                                              "-1",
                                              "1e30",
                                              "-1e30",
                                              "1e308",
                                              "-1e308",
                                              "1e-30",
                                              "2147483648",
                                              "-2147483649",
                                              "9223372036854775808",
                                              "18446744073709551616",
                                              "0.5",
                                              "null",
                                              "true",
                                              "false",
                                              "\"\"",
                                              "[]",
                                              "{}",
                                              "[[0,0]]",
                                              ",",
                                              ":",
                                              "\"",
                                              "[",
                                              "]",
                                              "{",
                                              "}",
                                              "\\u0000",
                                              "\n",
                                              " ",
                                              "-",
                                              "->",
                                              "#",
                                              "at ",
                                              "press-button ",
                                              "drag ",
                                              "over ",
                                              "key ",
                                              "key-down ",
                                              "Escape",
                                              "PauseButton",
                                              "99999999999999999999",
                                              "nan",
                                              "inf",
                                              "\xff\xfe",
                                              "\r\n",
                                              "\t"};

    std::string Token() { return kTokens[Roll(int(std::size(kTokens)))]; }
    // The end of the text is a valid answer, so an insert can append; code that reads a character
    // there must check first.
    size_t At(const std::string& text) { return text.empty() ? 0 : size_t(Roll(int(text.size()) + 1)); }

    // A number already in the text becomes a token, so fields see their edge values.
    bool SwapNumber(std::string& text) {
        // The search starts at a random place, so it may enter a number midway: 120 met at its
        // second digit keeps the 1. A leading minus also stays, so -5 can become --1.
        const size_t start = text.find_first_of("0123456789", At(text));
        if (start == std::string::npos) return false;
        size_t end = text.find_first_not_of("0123456789.eE+-", start);
        if (end == std::string::npos) end = text.size();
        text.replace(start, end - start, Token());
        return true;
    }

    void Edit(std::string& text) {
        const size_t at = At(text);
        // 1 to 16 characters, cut to what is left: at 7 of 10 the most is 3. At the end it is 0,
        // and the erase and copy below do nothing.
        const size_t span = text.empty() ? 0 : std::min(text.size() - at, size_t(1 + Roll(16)));
        switch (Roll(7)) {
            case 0:
                if (!text.empty() && at < text.size()) text[at] = char(Roll(256));
                break;
            case 1:
                text.insert(at, Token());
                break;
            case 2:
                text.erase(at, span);
                break;
            case 3:
                // Repeats the run in place: abcd at 1 with a span of 2 becomes abcbcd.
                text.insert(at, text.substr(at, span));
                break;
            case 4:
                // Drops everything from here on, like a half-written file; at 0 nothing remains.
                text.resize(at);
                break;
            // Rolls 5 and 6 both land here, so swapping a number is twice as likely as any other
            // edit.
            default:
                // SwapNumber picks its own place and leaves the text alone when it finds no digit,
                // so at is still valid for the insert.
                if (!SwapNumber(text)) text.insert(at, Token());
                break;
        }
    }

    std::mt19937 rng_;
};

}  // namespace qt::test
