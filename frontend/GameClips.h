#pragma once
// The game's sounds, made by our synthesiser: MakeGameClip returns the clip for a name,
// rendered on first request and then shared by every scene and source for the life of the
// process. Clips are immutable, so sharing is safe; the cache is locked for other threads.
// A recording in the asset root's sounds/ under the clip's name (NAME.ogg, else NAME.wav)
// plays in place of the synthesised clip (docs/sounds.md).
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qt {
class AudioClip;
class Log;
}  // namespace qt

struct GameClipInfo {
    std::string_view name;
    bool loop;  // made to repeat without a seam (music, the engine)
};

// Every clip the game can ask for.
std::span<const GameClipInfo> GameClips();
// The shared clip of that name; nullptr for a name that is not a game clip. A sound file that
// will not play is said once in `log`, and the synthesised clip plays.
std::shared_ptr<qt::AudioClip> MakeGameClip(std::string_view name, qt::Log& log);
// The file under the asset root that replaces the clip, "" for none.
std::string GameClipFile(std::string_view name);
// Renders the clip afresh, bypassing the cache (benchmarks).
std::shared_ptr<qt::AudioClip> SynthesiseGameClip(std::string_view name);
