#pragma once
namespace qt {
class Scene;
}
// "Demo": the runtime on show: stones fall and bounce on a chain path, a button, a radial
// fill and a text.
void BuildDemoScene(qt::Scene& scene);
