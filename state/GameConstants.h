#pragma once
// Where the scenes leave word for each other: the chosen level and car, the state of the running
// level, the sound setting and which reward the next watched video pays. Class-level by design:
// a scene load leaves it alone, and every run of the process starts again from the initial values.

enum class VideoType : int { revive = 0, extrastones = 1 };

enum class ColorOfWater : int { white = 0, red = 1, blue = 2, green = 3, yellow = 4 };

class GameConstants {
public:
    static bool isGameOver;
    static bool isGamePause;
    static bool isGameStarted;
    static bool isSound;
    static bool isMusic;
    static bool isMusicEnabled;
    static bool isLoaded;
    static bool isAdLoaded;
    static int levelNo;
    static int carNo;
    static int hitCount;
    static int mode;
    static int weponVideoCount;
    static bool levelComplete;
    static bool timeup;
    static bool crashed;
    static bool goingToLevelSelection;
    static ColorOfWater colorOfWater;
    static VideoType videoType;

    static void SetVideoType(VideoType vid);
    // Leaving the gameplay for the main menu: forgets the level and the car too.
    static void ResetAllStatic();
    // Playing on (next level, restart): the level and the car stay.
    static void ResetAllStatic2();
};
