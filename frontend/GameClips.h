#pragma once
// The game's sounds, made by our synthesiser: MakeGameClip returns the clip for a name,
// rendered on first request and then shared by every scene and source for the life of the
// process. Clips are immutable, so sharing is safe; the cache is locked for other threads.
#include <memory>
#include <span>
#include <string_view>

namespace qt {
class AudioClip;
}

struct GameClipInfo {
    std::string_view name;
    bool loop;  // made to repeat without a seam (music, the engine)
};

// Every clip the game can ask for.
std::span<const GameClipInfo> GameClips();
// The shared clip of that name; nullptr for a name that is not a game clip.
std::shared_ptr<qt::AudioClip> MakeGameClip(std::string_view name);
// Renders the clip afresh, bypassing the cache (benchmarks).
std::shared_ptr<qt::AudioClip> SynthesiseGameClip(std::string_view name);
