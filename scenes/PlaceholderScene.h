#pragma once
namespace qt {
class Scene;
}
// A small stand-in first scene until the front end exists.
void BuildPlaceholderScene(qt::Scene& scene);
