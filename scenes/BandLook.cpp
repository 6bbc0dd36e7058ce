/*
 * Turns a JSON band list into a table and answers which look a level gets. Load reads the text,
 * ParseBands reads each band through ParseBand and then checks that the levels are covered, and
 * the first exception ends the whole read. The table is filled only once all of that has
 * succeeded, so after a failure it stays empty and ForLevel falls back to the default look.
 */
#include "scenes/BandLook.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "runtime/core/Assets.h"
#include "runtime/core/DataReader.h"
#include "runtime/core/Log.h"

namespace {

using Need = qt::DataReader::Need;

bool IsPicture(const std::string& path) {
    // The length and extension tests come first, so the file lookup runs only for a name worth
    // looking up.
    return path.size() > 4 && path.size() <= 200 && path.ends_with(".svg") && qt::Assets::Exists("sprites/" + path);
}

void Picture(const qt::DataReader& j, std::string& value) {
    j.Text(value, IsPicture, "a picture under sprites/ (an .svg that is there)");
}

void Pictures(const qt::DataReader& j, std::vector<std::string>& value) {
    // Read into a separate list and assigned at the end, so the given pictures replace the
    // defaults instead of adding to them.
    std::vector<std::string> read(j.List(1, 8));
    for (size_t i = 0; i < read.size(); ++i) Picture(j.At(i), read[i]);
    value = read;
}

// A band makes sense only whole: the first wrong value throws, naming the field.
BandLook ParseBand(const qt::DataReader& j, int levels) {
    BandLook b;
    j.At("name").Text(b.name, 40);
    glm::vec2 range{0, 0};
    j.At("levels").Point(range, {1, 1}, {float(levels), float(levels)});
    b.first = int(range.x);
    b.last = int(range.y);
    // The cast drops the fraction, so 3.5 becomes 3, differs from what was read and is refused; 5
    // to 3 is refused as reversed.
    if (b.first != range.x || b.last != range.y || b.first > b.last)
        throw std::runtime_error(fmt::format("{}.levels must be two whole numbers, first to last", j.Name()));
    j.At("skyTop", Need::Optional).Colour(b.skyTop);
    j.At("glow", Need::Optional).Colour(b.glow);
    j.At("mountainsFar", Need::Optional).Colour(b.mountainsFar);
    Picture(j.At("hills", Need::Optional), b.hills);
    j.At("hillsTint", Need::Optional).Colour(b.hillsTint);
    j.At("grass", Need::Optional).Colour(b.grass);
    // Asked for only when present, so a band without the field keeps its default trees.
    if (j.At("trees", Need::Optional).Present()) Pictures(j.At("trees"), b.trees);
    Picture(j.At("bush", Need::Optional), b.bush);
    j.At("treeShare", Need::Optional).Number(b.treeShare, 0, 1);
    j.At("sceneryTint", Need::Optional).Colour(b.sceneryTint);
    Picture(j.At("sun", Need::Optional), b.sun);
    j.At("sunAt", Need::Optional).Point(b.sunAt, {-20, -10}, {20, 10});
    j.At("sunSize", Need::Optional).Number(b.sunSize, 0.1, 10);
    j.At("sunTint", Need::Optional).Colour(b.sunTint);
    j.At("cloudTint", Need::Optional).Colour(b.cloudTint);
    j.At("stars", Need::Optional).Flag(b.stars);
    j.At("propTint", Need::Optional).Colour(b.propTint);
    return b;
}

std::vector<BandLook> ParseBands(const qt::DataReader& j, int levels) {
    const qt::DataReader list = j.At("bands");
    std::vector<BandLook> bands;
    for (size_t i = 0, n = list.List(1, size_t(levels)); i < n; ++i) bands.push_back(ParseBand(list.At(i), levels));
    // With 20 levels, bands 1-10 and 10-20 fail at level 10 with two holders, and bands 1-9 and
    // 11-20 fail there with none.
    for (int level = 1; level <= levels; ++level) {
        int holders = 0;
        for (const BandLook& b : bands) holders += b.first <= level && level <= b.last;
        if (holders != 1)
            throw std::runtime_error(fmt::format("level {} is in {} bands; each level belongs to one", level, holders));
    }
    return bands;
}

}  // namespace

const BandLook& BandTable::ForLevel(int number) const {
    // Static, because a reference to it is returned and must outlive the call.
    static const BandLook plain;
    for (const BandLook& b : bands_)
        if (b.first <= number && number <= b.last) return b;
    return plain;
}

BandTable BandTable::Load(const std::string& path, int levels, qt::Log& log) {
    BandTable table;
    std::string error;
    if (std::optional<std::string> text = qt::Assets::ReadText(path, error)) {
        try {
            table.bands_ =
                ParseBands(qt::DataReader(nlohmann::json::parse(*text), qt::Assets::PathOf(path), nullptr), levels);
            return table;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    // Reached both when the text could not be read and when parsing threw; error holds the reason
    // in either case.
    log.Error(
        fmt::format("band file {} is broken ({}); every level keeps the plain look", qt::Assets::PathOf(path), error));
    return table;
}
