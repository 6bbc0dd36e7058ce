package com.quarrytrek.game;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's, loading the game's libraries; the game itself is libmain.so. */
public class QuarrytrekActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] {"c++_shared", "SDL2", "SDL2_image", "SDL2_ttf", "SDL2_mixer", "main"};
    }
}
