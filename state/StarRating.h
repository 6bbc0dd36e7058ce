#pragma once
// How many stars (1 to 3) a won level earns for how it was played. A stone is wasted when it
// broke no prop (the road, the sky, a throw after the level was won does not count); a revive
// the player watched a video for costs as much as a wasted stone. The first band forgives one
// wasted stone, so a new player who aims well earns three; later a clean run is the only way.
class StarRating {
public:
    static int Stars(int level, int wastedStones);
    // Wasted stones a level forgives before it takes a star.
    static int Forgiven(int level);
};
