#pragma once
// Whether the gameplay scene was reached through the level selection: the level selection sets
// it, nothing reads it. It lives here, below both, so the front end needs no gameplay header;
// GamePlayScript::comingFromLS names the same flag.
struct LevelSelectionMark {
    static inline bool comingFromLS = true;
};
