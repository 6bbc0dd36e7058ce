/*
 * Loads the store settings from a JSON file over the built-in values and builds the developer page
 * address. Each field is checked by its own predicate and replaced only if it fits, so one bad
 * field does not cost the others. Failures end up as one line in the problem member instead of an
 * exception.
 */
#include "state/StoreSettings.h"

#include <cctype>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "runtime/core/Assets.h"
#include "runtime/core/DataReader.h"

namespace {

// Goes into a query unencoded, so only what Android allows: segments of letters, digits and '_'.
bool IsPackageName(const std::string& name) {
    // True while the next character must open a segment. This refuses a leading dot, a double dot,
    // and a segment that begins with a digit or '_'.
    bool segmentStart = true;
    for (unsigned char c : name) {
        if (c == '.' && !segmentStart) {
            segmentStart = true;
        } else if (std::isalpha(c) || (!segmentStart && (std::isdigit(c) || c == '_'))) {
            segmentStart = false;
        } else {
            return false;
        }
    }
    // A trailing dot leaves segmentStart set and fails, and so does a name with no dot at all.
    return !segmentStart && name.find('.') != std::string::npos;
}

bool IsWebAddress(const std::string& url) {
    const bool web = url.starts_with("https://") || url.starts_with("http://");
    return web && url.find_first_of(" \t\r\n") == std::string::npos;
}

bool IsName(const std::string& name) { return !name.empty(); }

// Works byte by byte, so a space becomes %20 and a multi-byte character becomes several escapes.
std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Takes the field when it is a fitting string; otherwise keeps the built-in value and says why.
void ReadField(const qt::DataReader& file, const char* name, bool (*fits)(const std::string&), std::string_view allowed,
               std::string& field, std::string& problem) {
    try {
        file.At(name, qt::DataReader::Need::Optional).Text(field, fits, allowed);
    } catch (const std::runtime_error& e) {
        // Only the first problem is kept, so the report stays one line.
        if (problem.empty()) problem = e.what();
    }
}

}  // namespace

StoreSettings StoreSettings::Load(const std::string& path) {
    StoreSettings settings;
    std::string problem;
    const std::optional<std::string> text = qt::Assets::ReadText(path, problem);
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and so is reported below.
    const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text) {
    } else if (!json.is_object()) {
        problem = "not a JSON object";
    } else {
        const qt::DataReader file(json, path, nullptr);
        ReadField(file, "packageName", IsPackageName, "dotted segments of letters, digits and '_'",
                  settings.packageName, problem);
        ReadField(file, "developerName", IsName, "a name", settings.developerName, problem);
        ReadField(file, "privacyUrl", IsWebAddress, "an http or https address", settings.privacyUrl, problem);
    }
    if (!problem.empty())
        settings.problem =
            "store settings " + qt::Assets::PathOf(path) + ": " + problem + "; using the built-in values";
    return settings;
}

std::string StoreSettings::MoreAppsUrl() const {
    return "https://play.google.com/store/apps/developer?id=" + PercentEncode(developerName);
}
