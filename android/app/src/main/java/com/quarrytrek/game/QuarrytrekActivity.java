package com.quarrytrek.game;

import android.os.Build;
import android.os.Bundle;
import android.view.DisplayCutout;
import android.view.View;
import android.view.WindowManager;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's, loading the game's libraries; the game itself is libmain.so. */
public class QuarrytrekActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_ttf", "SDL2_mixer", "main"};
    }

    // The game draws under the notch (the world fills the screen) and keeps its controls out
    // of it: the cutout's safe insets, in pixels, go to the engine whenever they change.
    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        if (Build.VERSION.SDK_INT < 28) return;
        getWindow().getAttributes().layoutInDisplayCutoutMode =
                WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;
        View root = getWindow().getDecorView();
        root.setOnApplyWindowInsetsListener((view, insets) -> {
            DisplayCutout cutout = insets.getDisplayCutout();
            try {
                if (cutout == null) nativeSetSafeArea(0, 0, 0, 0);
                else nativeSetSafeArea(cutout.getSafeInsetLeft(), cutout.getSafeInsetTop(),
                                       cutout.getSafeInsetRight(), cutout.getSafeInsetBottom());
            } catch (UnsatisfiedLinkError notLoaded) {
                // The game's library failed to load; SDL shows its own error for that.
            }
            return view.onApplyWindowInsets(insets);
        });
    }

    private static native void nativeSetSafeArea(int left, int top, int right, int bottom);
}
