// Checked reads of data files: what is taken, what keeps its stand-in, and the one line that says so.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "runtime/core/DataReader.h"
#include "runtime/core/Log.h"

using namespace qt;
using Need = DataReader::Need;

namespace {

// One row of the table: the JSON to parse, the read to run on it, and the two results to compare,
// which are the value the variable ends with and the warning text. Rows that expect a warning are
// read a second time without a log.
struct Case {
    const char* name;
    const char* json;
    // Reads into its own stand-in and returns what it ended with, as text.
    std::function<std::string(const DataReader&)> read;
    std::string value;
    std::string line;  // the warning, "" when none
};

// Turns a number into text so that reads of different types share one string column.
// std::to_string gives a float six decimals, so 1.5f becomes "1.500000", and expected floats must
// go through this function too instead of being typed as "1.5".
template <typename T>
std::string Shown(T v) {
    return std::to_string(v);
}

TEST(DataReader, TakesWhatFitsAndNamesTheFieldTheRangeAndTheStandInOtherwise) {
    // The returned lambda captures key and need by value because it runs later, in the loop, when
    // this call is long over.
    auto number = [](const char* key, Need need = Need::Required) {
        return [key, need](const DataReader& r) {
            float v = 1.5f;
            r.At(key, need).Number(v, 0.5, 10);
            return Shown(v);
        };
    };
    // The path goes through index 2 of a list, which is why the rows put two empty objects before
    // the priced one. The message must spell that path as cars[2].price.
    auto integer = [](const DataReader& r) {
        int v = 5000;
        r.At("cars").At(2).At("price").Integer(v, 0, 1000000);
        return Shown(v);
    };
    auto point = [](const DataReader& r) {
        glm::vec2 v{1, 2};
        r.At("p").Point(v, {0, 0}, {5, 5});
        return Shown(v.x) + "," + Shown(v.y);
    };
    auto colour = [](const DataReader& r) {
        Color c{0.5f, 0.5f, 0.5f, 1};
        r.At("sky").Colour(c);
        return Shown(c.r) + "," + Shown(c.a);
    };
    // When the section cannot be read, the radius inside it cannot be either, but that second read
    // has to stay silent so that one line is logged.
    auto section = [](const DataReader& r) {
        float v = 0.3f;
        r.Section("wheels").At("radius").Number(v, 0.05, 2);
        return Shown(v);
    };
    auto points = [](const DataReader& r) {
        std::vector<glm::vec2> v{{0, 0}, {1, 0}, {0, 1}};
        r.At("hull").Points(v, 3, 8, {-10, -10}, {10, 10});
        return Shown(v.size());
    };
    // The long name has 43 characters; the message keeps its opening quote and first 36 digits,
    // then three dots in place of the rest.
    auto text = [](const DataReader& r) {
        std::string v = "Car 1";
        r.At("name").Text(v, 8);
        return v;
    };
    const Case cases[] = {
        {"a number in range", R"({"v": 2})", number("v"), Shown(2.0f), ""},
        {"the bounds are allowed", R"({"v": 10})", number("v"), Shown(10.0f), ""},
        {"zero below the range", R"({"v": 0})", number("v"), Shown(1.5f),
         "f.json: v is 0, allowed 0.5 to 10; using 1.5"},
        {"negative", R"({"v": -3})", number("v"), Shown(1.5f), "f.json: v is -3, allowed 0.5 to 10; using 1.5"},
        {"far above the range", R"({"v": 1e30})", number("v"), Shown(1.5f),
         "f.json: v is 1e+30, allowed 0.5 to 10; using 1.5"},
        {"a text for a number", R"({"v": "2"})", number("v"), Shown(1.5f),
         "f.json: v is \"2\", allowed 0.5 to 10; using 1.5"},
        {"a required number missing", R"({})", number("v"), Shown(1.5f),
         "f.json: v is missing, allowed 0.5 to 10; using 1.5"},
        {"an optional number missing", R"({})", number("v", Need::Optional), Shown(1.5f), ""},
        {"an optional number wrong", R"({"v": 99})", number("v", Need::Optional), Shown(1.5f),
         "f.json: v is 99, allowed 0.5 to 10; using 1.5"},
        {"a price in range", R"({"cars": [{}, {}, {"price": 2500}]})", integer, "2500", ""},
        {"a price past int", R"({"cars": [{}, {}, {"price": 1e12}]})", integer, "5000",
         "f.json: cars[2].price is 1000000000000.0, allowed a whole number from 0 to 1000000; using 5000"},
        {"a price with a fraction", R"({"cars": [{}, {}, {"price": 2.5}]})", integer, "5000",
         "f.json: cars[2].price is 2.5, allowed a whole number from 0 to 1000000; using 5000"},
        {"a point", R"({"p": [3, 4]})", point, Shown(3.0f) + "," + Shown(4.0f), ""},
        {"a point of three", R"({"p": [3, 4, 5]})", point, Shown(1.0f) + "," + Shown(2.0f),
         "f.json: p is [3,4,5], allowed [x, y] with x 0 to 5 and y 0 to 5; using [1, 2]"},
        {"a point out of range", R"({"p": [3, 40]})", point, Shown(1.0f) + "," + Shown(2.0f),
         "f.json: p is [3,40], allowed [x, y] with x 0 to 5 and y 0 to 5; using [1, 2]"},
        {"a colour of three", R"({"sky": [0.2, 0.3, 0.4]})", colour, Shown(0.2f) + "," + Shown(1.0f), ""},
        {"a colour past one", R"({"sky": [0.2, 3, 0.4]})", colour, Shown(0.5f) + "," + Shown(1.0f),
         "f.json: sky is [0.2,3,0.4], allowed 3 or 4 numbers from 0 to 1; using [0.5, 0.5, 0.5, 1]"},
        {"a section", R"({"wheels": {"radius": 0.4}})", section, Shown(0.4f), ""},
        {"a section missing: one line", R"({})", section, Shown(0.3f),
         "f.json: wheels is missing, allowed an object; using the stand-in values"},
        {"a section of the wrong kind: one line", R"({"wheels": 7})", section, Shown(0.3f),
         "f.json: wheels is 7, allowed an object; using the stand-in values"},
        {"a file that is a list: one line", R"([1, 2])", section, Shown(0.3f),
         "f.json: the file is [1,2], allowed an object; using the stand-in values"},
        {"a file that is null: one line", "null", number("v"), Shown(1.5f),
         "f.json: the file is null, allowed an object; using the stand-in values"},
        {"a hull", R"({"hull": [[0,0],[2,0],[2,2],[0,2]]})", points, "4", ""},
        {"a hull with a point far out", R"({"hull": [[0,0],[2,0],[2,2e9],[0,2]]})", points, "3",
         "f.json: hull[2] is [2,2000000000.0], allowed points [x, y] with x -10 to 10 and y -10 to 10; using "
         "[[0, 0], [1, 0], [0, 1]]"},
        {"a hull of two", R"({"hull": [[0,0],[2,0]]})", points, "3",
         "f.json: hull is [[0,0],[2,0]], allowed a list of 3 to 8 entries; using [[0, 0], [1, 0], [0, 1]]"},
        {"a name", R"({"name": "Jeep"})", text, "Jeep", ""},
        {"an empty name", R"({"name": ""})", text, "Car 1",
         "f.json: name is \"\", allowed a text of 1 to 8 characters; using \"Car 1\""},
        {"a long name, cut in the message", R"({"name": "0123456789012345678901234567890123456789xyz"})", text, "Car 1",
         "f.json: name is \"012345678901234567890123456789012345..., allowed a text of 1 to 8 characters; "
         "using \"Car 1\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Malformed JSON throws here, which would end the whole test and not just its row.
        const nlohmann::json j = nlohmann::json::parse(c.json);
        // A new log for each row, so the entry count below belongs to that row alone.
        Log log;
        log.SetEcho(false);
        EXPECT_EQ(c.read(DataReader(j, "f.json", &log)), c.value);
        if (c.line.empty()) {
            // The text after << is evaluated only if the check fails, and then there is an entry 0
            // to read.
            EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].text;
        } else {
            // Fatal, because the next two lines index entry 0.
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
            EXPECT_EQ(log.Entries()[0].text, c.line);
        }
        // A strict reader throws its finding instead.
        if (!c.line.empty()) {
            EXPECT_THROW(c.read(DataReader(j, "f.json", nullptr)), std::runtime_error);
        }
    }
}

}  // namespace
