#pragma once
// Reads the values of a parsed data file (levels, cars, settings) and checks each against what
// the game can play with. A reader stands for one value in the file and knows its name there
// ("cars[2].wheels.radius"). A value of the wrong kind or out of range is one warning naming
// the file, the field, what is allowed and the stand-in kept in its place; a strict reader
// throws that line instead, for data that only makes sense whole (a level). A missing value is
// quiet when optional. Lives for one read; main thread.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "runtime/core/Color.h"

namespace qt {

class Log;

class DataReader {
public:
    enum class Need { Required, Optional };

    // A lenient reader warns in `log`; a strict one (null log) throws std::runtime_error. The
    // whole file must be an object: any other value is a problem at once ("the file is [1,2]").
    DataReader(const nlohmann::json& value, std::string file, Log* log);

    // A value of this object; reading a missing required one is a problem.
    DataReader At(std::string_view key, Need need = Need::Required) const;
    // An object inside this one; a missing required or malformed one is a problem at once, and
    // the values read from it then keep their stand-ins quietly.
    DataReader Section(std::string_view key, Need need = Need::Required) const;
    DataReader Section(std::size_t index) const;
    DataReader At(std::size_t index) const;
    // The length of a list of minCount to maxCount elements; 0 (and a problem) otherwise.
    std::size_t List(std::size_t minCount, std::size_t maxCount,
                     const std::string& standIn = "the stand-in list") const;

    // Each takes the value when it fits and returns true; otherwise keeps `value` (the stand-in).
    bool Number(float& value, double lo, double hi) const;
    bool Number(double& value, double lo, double hi) const;
    bool Integer(int& value, int lo, int hi) const;
    bool Point(glm::vec2& value, glm::vec2 lo, glm::vec2 hi) const;
    bool Point(glm::vec3& value, glm::vec3 lo, glm::vec3 hi) const;
    bool Colour(Color& value) const;
    bool Flag(bool& value) const;
    bool Text(std::string& value, std::size_t maxLength) const;
    // A text that `fits` says is right; `allowed` says what that is, for the message.
    bool Text(std::string& value, const std::function<bool(const std::string&)>& fits, std::string_view allowed) const;
    // Points, each within lo..hi; one bad point keeps the whole stand-in list.
    bool Points(std::vector<glm::vec2>& value, std::size_t minCount, std::size_t maxCount, glm::vec2 lo,
                glm::vec2 hi) const;

    const std::string& Name() const { return name_; }
    bool Present() const { return value_ != nullptr; }
    bool IsNull() const { return value_ && value_->is_null(); }

private:
    DataReader(const DataReader& parent, const nlohmann::json* value, std::string name);
    DataReader AsSection() const;
    std::optional<double> Checked(double lo, double hi, const std::string& standIn) const;
    // Reports that this value (or `part` of it) is not what is allowed; always false.
    bool Problem(std::string_view allowed, const std::string& standIn, const DataReader* part = nullptr) const;
    bool Missing(std::string_view allowed, const std::string& standIn) const;

    const nlohmann::json* value_;
    std::string file_;
    std::string name_;
    Log* log_;
    bool required_ = true;
};

}  // namespace qt
