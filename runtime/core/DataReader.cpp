/*
 * Turns parsed JSON into checked values without ever changing a caller's default on failure. A
 * caller walks down with At or Section, which build child readers carrying the field's full name,
 * and then calls a typed read such as Number or Points. Each read sends an absent value to Missing
 * and an unfit one to Problem; both either warn or throw, depending on whether there is a log, and
 * otherwise return false. Readers hold pointers into the JSON document and do not own it, so the
 * document must stay alive and unmodified while they are used.
 */
#include "runtime/core/DataReader.h"

#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "runtime/core/Log.h"

namespace qt {

namespace {

using nlohmann::json;

// Long values are cut so the message stays one readable line.
std::string Shown(const json& value) {
    std::string text = value.dump();
    // A dump of 41 characters becomes its first 37 plus three dots, 40 in all.
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

std::string Shown(glm::vec2 p) { return fmt::format("[{}, {}]", p.x, p.y); }
std::string Shown(glm::vec3 p) { return fmt::format("[{}, {}, {}]", p.x, p.y, p.z); }

std::string Shown(const std::vector<glm::vec2>& points) {
    std::string text = "[";
    // At most three points are printed: a list of five reads "[[0, 0], [1, 0], [1, 1], ...]".
    for (size_t i = 0; i < points.size() && i < 3; ++i) text += (i ? ", " : "") + Shown(points[i]);
    return text + (points.size() > 3 ? ", ...]" : "]");
}

std::string Range(double lo, double hi) { return fmt::format("{} to {}", lo, hi); }
// Floats print as they were written (0.05, not 0.0500000007).
std::string Range(float lo, float hi) { return fmt::format("{} to {}", lo, hi); }

// The number when it is one within lo..hi (the bounds of the target type included).
std::optional<double> NumberIn(const json& value, double lo, double hi) {
    // Integers and floating-point numbers both pass; a boolean, a null or a number in quotes does
    // not.
    if (!value.is_number()) return std::nullopt;
    const double n = value.get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, is refused as well.
    if (!(n >= lo && n <= hi)) return std::nullopt;
    return n;
}

}  // namespace

DataReader::DataReader(const json& value, std::string file, Log* log)
    : value_(&value), file_(std::move(file)), log_(log) {
    // Every data file is an object of named values; any other shape keeps every stand-in.
    if (value.is_object()) return;
    // Problem prints the value through value_, so the pointer can be cleared only after this call.
    // Once it is cleared, reads below this reader find nothing and stay quiet.
    Problem("an object", "the stand-in values");
    value_ = nullptr;
    required_ = false;
}

DataReader::DataReader(const DataReader& parent, const json* value, std::string name)
    : value_(value), file_(parent.file_), name_(std::move(name)), log_(parent.log_) {}

// Looking up a key reports nothing; the report comes when the returned reader is read. An absent
// key gives a null pointer, but an explicit JSON null counts as present, so a typed read of it is
// a problem even for an optional field.
DataReader DataReader::At(std::string_view key, Need need) const {
    // With name_ "cars[2].wheels" and key "radius" this gives "cars[2].wheels.radius"; at the top
    // level the key stands alone, without a dot.
    std::string name = name_.empty() ? std::string(key) : name_ + "." + std::string(key);
    const json* child = nullptr;
    if (value_ && value_->is_object()) {
        auto it = value_->find(key);
        if (it != value_->end()) child = &*it;
    }
    DataReader reader(*this, child, std::move(name));
    // Below a missing or malformed section (already reported), nothing more is said.
    reader.required_ = need == Need::Required && value_ != nullptr && value_->is_object();
    return reader;
}

DataReader DataReader::Section(std::string_view key, Need need) const { return At(key, need).AsSection(); }

DataReader DataReader::Section(std::size_t index) const { return At(index).AsSection(); }

DataReader DataReader::AsSection() const {
    // The report is made by this reader, which still has its own required_, while the changes go
    // into the copy that is returned.
    DataReader reader = *this;
    if (value_ && !value_->is_object()) {
        Problem("an object", "the stand-in values");
        reader.value_ = nullptr;
    } else if (!value_) {
        Missing("an object", "the stand-in values");
    }
    // This silences only later direct reads of the section itself. At works out required_ for the
    // children from value_, so a missing field in a section that is present is still reported.
    reader.required_ = false;
    return reader;
}

DataReader DataReader::At(std::size_t index) const {
    const json* child = value_ && value_->is_array() && index < value_->size() ? &(*value_)[index] : nullptr;
    DataReader reader(*this, child, fmt::format("{}[{}]", name_, index));
    // An index past the end of a real list reads as a missing required value; below something that
    // is not a list it stays quiet.
    reader.required_ = value_ != nullptr && value_->is_array();
    return reader;
}

// A result of 0 usually means the list was refused, but when minCount is 0 an empty list also
// gives 0, without a report.
std::size_t DataReader::List(std::size_t minCount, std::size_t maxCount, const std::string& standIn) const {
    const std::string allowed = fmt::format("a list of {} to {} entries", minCount, maxCount);
    if (!value_) return Missing(allowed, standIn), 0;
    if (!value_->is_array() || value_->size() < minCount || value_->size() > maxCount)
        return Problem(allowed, standIn), 0;
    return value_->size();
}

std::optional<double> DataReader::Checked(double lo, double hi, const std::string& standIn) const {
    if (!value_) return Missing(Range(lo, hi), standIn), std::nullopt;
    const auto n = NumberIn(*value_, lo, hi);
    if (!n) Problem(Range(lo, hi), standIn);
    return n;
}

bool DataReader::Number(double& value, double lo, double hi) const {
    const auto n = Checked(lo, hi, fmt::format("{}", value));
    if (n) value = *n;
    return n.has_value();
}

bool DataReader::Number(float& value, double lo, double hi) const {
    const auto n = Checked(lo, hi, fmt::format("{}", value));
    if (n) value = static_cast<float>(*n);
    return n.has_value();
}

bool DataReader::Integer(int& value, int lo, int hi) const {
    const std::string allowed = fmt::format("a whole number from {} to {}", lo, hi);
    if (!value_) return Missing(allowed, fmt::format("{}", value));
    const auto n = NumberIn(*value_, lo, hi);
    // The range check comes first, so the cast to int cannot overflow. A fraction is lost in the
    // cast and the comparison then fails: 3.5 becomes 3 and is refused, while 3.0 is accepted as
    // 3.
    if (!n || *n != static_cast<double>(static_cast<int>(*n))) return Problem(allowed, fmt::format("{}", value));
    value = static_cast<int>(*n);
    return true;
}

bool DataReader::Point(glm::vec2& value, glm::vec2 lo, glm::vec2 hi) const {
    const std::string allowed = fmt::format("[x, y] with x {} and y {}", Range(lo.x, hi.x), Range(lo.y, hi.y));
    if (!value_) return Missing(allowed, Shown(value));
    if (!value_->is_array() || value_->size() != 2) return Problem(allowed, Shown(value));
    // Both coordinates are checked before value is assigned, so one bad coordinate never leaves a
    // half-updated point.
    const auto x = NumberIn((*value_)[0], lo.x, hi.x), y = NumberIn((*value_)[1], lo.y, hi.y);
    if (!x || !y) return Problem(allowed, Shown(value));
    value = {static_cast<float>(*x), static_cast<float>(*y)};
    return true;
}

bool DataReader::Point(glm::vec3& value, glm::vec3 lo, glm::vec3 hi) const {
    const std::string allowed =
        fmt::format("[x, y, z] with x {}, y {} and z {}", Range(lo.x, hi.x), Range(lo.y, hi.y), Range(lo.z, hi.z));
    if (!value_) return Missing(allowed, Shown(value));
    if (!value_->is_array() || value_->size() != 3) return Problem(allowed, Shown(value));
    // Filled separately so that a bad third coordinate leaves value as it was, even though the
    // first two were already accepted.
    glm::vec3 p;
    for (int i = 0; i < 3; ++i) {
        const auto n = NumberIn((*value_)[static_cast<size_t>(i)], lo[i], hi[i]);
        if (!n) return Problem(allowed, Shown(value));
        p[i] = static_cast<float>(*n);
    }
    value = p;
    return true;
}

bool DataReader::Colour(Color& value) const {
    const std::string standIn = fmt::format("[{}, {}, {}, {}]", value.r, value.g, value.b, value.a);
    constexpr std::string_view allowed = "3 or 4 numbers from 0 to 1";
    if (!value_) return Missing(allowed, standIn);
    if (!value_->is_array() || value_->size() < 3 || value_->size() > 4) return Problem(allowed, standIn);
    // Alpha starts at 1, so a list of three numbers is opaque: [1, 0.5, 0] gives {1, 0.5, 0, 1}.
    float c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < value_->size(); ++i) {
        const auto n = NumberIn((*value_)[i], 0, 1);
        if (!n) return Problem(allowed, standIn);
        c[i] = static_cast<float>(*n);
    }
    value = {c[0], c[1], c[2], c[3]};
    return true;
}

bool DataReader::Flag(bool& value) const {
    const std::string standIn = value ? "true" : "false";
    if (!value_) return Missing("true or false", standIn);
    if (!value_->is_boolean()) return Problem("true or false", standIn);
    value = value_->get<bool>();
    return true;
}

bool DataReader::Text(std::string& value, std::size_t maxLength) const {
    return Text(
        value, [maxLength](const std::string& s) { return !s.empty() && s.size() <= maxLength; },
        fmt::format("a text of 1 to {} characters", maxLength));
}

bool DataReader::Text(std::string& value, const std::function<bool(const std::string&)>& fits,
                      std::string_view allowed) const {
    const std::string standIn = json(value).dump();
    if (!value_) return Missing(allowed, standIn);
    // The type test must come first, because get<std::string>() throws on a value that is not a
    // string.
    if (!value_->is_string() || !fits(value_->get<std::string>())) return Problem(allowed, standIn);
    value = value_->get<std::string>();
    return true;
}

bool DataReader::Points(std::vector<glm::vec2>& value, std::size_t minCount, std::size_t maxCount, glm::vec2 lo,
                        glm::vec2 hi) const {
    const std::size_t count = List(minCount, maxCount, Shown(value));
    if (count == 0) return false;
    std::vector<glm::vec2> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        DataReader point = At(i);
        point.file_ = file_;
        // One line for the list, naming the bad point; the list keeps its stand-in.
        point.log_ = nullptr;
        try {
            // Without a log the point reader throws on a bad point. Its text is dropped, and the
            // Problem call in the handler reports instead, warning or throwing according to this
            // reader's own log.
            point.Point(points[i], lo, hi);
        } catch (const std::runtime_error&) {
            return Problem(fmt::format("points [x, y] with x {} and y {}", Range(lo.x, hi.x), Range(lo.y, hi.y)),
                           Shown(value), &point);
        }
    }
    value = std::move(points);
    return true;
}

bool DataReader::Missing(std::string_view allowed, const std::string& standIn) const {
    // Optional values, and values below a section already reported, end here without a message.
    if (!required_) return false;
    const std::string line = fmt::format("{} is missing, allowed {}", name_, allowed);
    if (!log_) throw std::runtime_error(line);
    log_->Warning(fmt::format("{}: {}; using {}", file_, line, standIn));
    return false;
}

bool DataReader::Problem(std::string_view allowed, const std::string& standIn, const DataReader* part) const {
    // The name and the value come from the part, while the file and the log stay this reader's.
    // The value printed must exist, so callers deal with a null value_ through Missing first.
    const DataReader& at = part ? *part : *this;
    const std::string line =
        fmt::format("{} is {}, allowed {}", at.name_.empty() ? "the file" : at.name_, Shown(*at.value_), allowed);
    if (!log_) throw std::runtime_error(line);
    log_->Warning(fmt::format("{}: {}; using {}", file_, line, standIn));
    return false;
}

}  // namespace qt
