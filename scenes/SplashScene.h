#pragma once
namespace qt {
class Scene;
}
// "Splash": the game's first scene. The emblem and the title over a sunburst; the splash
// sound plays and SplashSceen moves on to "MainMenu" after about 3.2 s.
void BuildSplashScene(qt::Scene& scene);
