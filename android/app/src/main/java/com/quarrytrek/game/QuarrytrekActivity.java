package com.quarrytrek.game;

import android.content.res.Configuration;
import android.hardware.display.DisplayManager;
import android.os.Build;
import android.os.Bundle;
import android.view.DisplayCutout;
import android.view.RoundedCorner;
import android.view.View;
import android.view.WindowInsets;
import android.view.WindowManager;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's, loading the game's libraries; the game itself is libmain.so. */
public class QuarrytrekActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_ttf", "SDL2_mixer", "main"};
    }

    // Turned from one landscape to the other, the activity gets no configuration change, but
    // the notch moves to the other side: the display's change asks for the insets again.
    private DisplayManager.DisplayListener turned;

    // The game draws under the notch and into the rounded corners (the world fills the screen)
    // and keeps its controls clear of both: the safe insets, in pixels, go to the engine
    // whenever the system lays the window out again. Before Android 9 there is neither.
    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        if (Build.VERSION.SDK_INT < 28) return;
        WindowManager.LayoutParams attributes = getWindow().getAttributes();
        attributes.layoutInDisplayCutoutMode = WindowManager.LayoutParams.LAYOUT_IN_DISPLAY_CUTOUT_MODE_SHORT_EDGES;
        getWindow().setAttributes(attributes);
        getWindow().getDecorView().setOnApplyWindowInsetsListener((view, insets) -> {
            sendSafeArea(insets);
            return view.onApplyWindowInsets(insets);
        });
        turned = new DisplayManager.DisplayListener() {
            @Override
            public void onDisplayAdded(int displayId) {}

            @Override
            public void onDisplayRemoved(int displayId) {}

            @Override
            public void onDisplayChanged(int displayId) {
                askForInsets();
            }
        };
    }

    @Override
    public void onResume() {
        super.onResume();
        if (Build.VERSION.SDK_INT < 28) return;
        DisplayManager displays = (DisplayManager) getSystemService(DISPLAY_SERVICE);
        if (displays != null) displays.registerDisplayListener(turned, null);  // on this thread
        askForInsets();
    }

    @Override
    public void onPause() {
        if (Build.VERSION.SDK_INT >= 28) {
            DisplayManager displays = (DisplayManager) getSystemService(DISPLAY_SERVICE);
            if (displays != null) displays.unregisterDisplayListener(turned);
        }
        super.onPause();
    }

    @Override
    public void onConfigurationChanged(Configuration newConfig) {
        super.onConfigurationChanged(newConfig);
        if (Build.VERSION.SDK_INT >= 28) askForInsets();
    }

    // The insets come back through the listener once the window is laid out again.
    private void askForInsets() {
        getWindow().getDecorView().requestApplyInsets();
    }

    // Each edge keeps clear of the cutout and of both rounded corners on it.
    private static void sendSafeArea(WindowInsets insets) {
        int left = 0, top = 0, right = 0, bottom = 0;
        if (Build.VERSION.SDK_INT >= 28) {
            DisplayCutout cutout = insets.getDisplayCutout();
            if (cutout != null) {
                left = cutout.getSafeInsetLeft();
                top = cutout.getSafeInsetTop();
                right = cutout.getSafeInsetRight();
                bottom = cutout.getSafeInsetBottom();
            }
        }
        if (Build.VERSION.SDK_INT >= 31) {
            int topLeft = Corners.inset(insets, RoundedCorner.POSITION_TOP_LEFT);
            int topRight = Corners.inset(insets, RoundedCorner.POSITION_TOP_RIGHT);
            int bottomRight = Corners.inset(insets, RoundedCorner.POSITION_BOTTOM_RIGHT);
            int bottomLeft = Corners.inset(insets, RoundedCorner.POSITION_BOTTOM_LEFT);
            left = Math.max(left, Math.max(topLeft, bottomLeft));
            top = Math.max(top, Math.max(topLeft, topRight));
            right = Math.max(right, Math.max(topRight, bottomRight));
            bottom = Math.max(bottom, Math.max(bottomLeft, bottomRight));
        }
        try {
            nativeSetSafeArea(left, top, right, bottom);
        } catch (UnsatisfiedLinkError notLoaded) {
            // The game's library failed to load; SDL shows its own error for that.
        }
    }

    // Apart, so that older systems never load a class that names RoundedCorner.
    private static final class Corners {
        // What a square control in the corner needs from each of its two edges to stay inside
        // the curve: its inner corner on the quarter circle, r - r / sqrt(2). The window fills
        // the display, where each corner's centre is its radius from both edges.
        static int inset(WindowInsets insets, int position) {
            RoundedCorner corner = insets.getRoundedCorner(position);
            if (corner == null || corner.getRadius() <= 0) return 0;
            return (int) Math.ceil(corner.getRadius() * (1 - Math.sqrt(0.5)));
        }
    }

    private static native void nativeSetSafeArea(int left, int top, int right, int bottom);
}
