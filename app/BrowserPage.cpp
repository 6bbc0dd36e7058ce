#include "app/BrowserPage.h"

#include <emscripten.h>

#include "runtime/engine/Engine.h"

namespace {

// The page's safe area (notches, rounded corners) is CSS env(safe-area-inset-*): a hidden
// probe element padded by it, made on the first call, gives it in CSS pixels, which are the
// window's points. Side: 0 left, 1 top, 2 right, 3 bottom.
EM_JS(double, qt_safe_area_inset, (int side), {
    var probe = document.getElementById('qt-safe-area-probe');
    if (!probe) {
        probe = document.createElement('div');
        probe.id = 'qt-safe-area-probe';
        probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;' +
                              'pointer-events:none;padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
                              'env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    var v = parseFloat([ s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom ][side]);
    return isFinite(v) ? v : 0;
});

qt::Insets PageSafeArea() {
    return {float(qt_safe_area_inset(0)), float(qt_safe_area_inset(1)), float(qt_safe_area_inset(2)),
            float(qt_safe_area_inset(3))};
}

}  // namespace

void InstallBrowserPage(qt::Engine& engine) {
    // Turning the phone moves the notch: look again twice a second.
    engine.graphics().SetSafeArea(PageSafeArea());
    engine.AddFrameHook([&engine] {
        if (engine.time().frameCount % 30 == 0) engine.graphics().SetSafeArea(PageSafeArea());
    });
}
