# The Android build (docs/android.md), run by Gradle through the NDK's CMake: the libraries
# are built from their sources under QT_ANDROID_SOURCES, under the same target names as on the
# desktop, and the game is libmain.so, which SDL's activity loads and starts.
# Not built on this machine (it has no NDK); kept in step with cmake/Web.cmake by hand.
set(QT_ANDROID_SOURCES "" CACHE PATH "Unpacked sources: SDL2, SDL2_image, SDL2_ttf, SDL2_mixer, box2d, sqlite3, freetype, nlohmann_json, fmt, glm")
set(S "${QT_ANDROID_SOURCES}")
if(NOT EXISTS "${S}/SDL2/CMakeLists.txt")
  message(FATAL_ERROR "no SDL2 sources under QT_ANDROID_SOURCES=\"${S}\" (docs/android.md)")
endif()

# Shared SDL libraries, as SDL's activity loads them by name.
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${S}/SDL2" sdl2 EXCLUDE_FROM_ALL)
set(FT_DISABLE_HARFBUZZ ON CACHE BOOL "" FORCE)
add_subdirectory("${S}/freetype" freetype EXCLUDE_FROM_ALL)
set(SDL2IMAGE_BACKEND_STB ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory("${S}/SDL2_image" sdl2_image EXCLUDE_FROM_ALL)
set(SDL2TTF_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
add_subdirectory("${S}/SDL2_ttf" sdl2_ttf EXCLUDE_FROM_ALL)
# The game's sounds are made in code; a designer's recordings are WAV or OGG (stb_vorbis,
# inside the mixer's own source).
foreach(codec FLAC MOD MIDI MP3 OPUS WAVPACK GME)
  set(SDL2MIXER_${codec} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2MIXER_VORBIS STB CACHE STRING "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory("${S}/SDL2_mixer" sdl2_mixer EXCLUDE_FROM_ALL)
set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
add_subdirectory("${S}/box2d" box2d EXCLUDE_FROM_ALL)

add_library(qt_sqlite3 STATIC "${S}/sqlite3/sqlite3.c")  # the single-file form (scripts/web makes it)
target_include_directories(qt_sqlite3 PUBLIC "${S}/sqlite3")
target_compile_definitions(qt_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
                      SDL2_mixer::SDL2_mixer)
add_library(SQLite::SQLite3 ALIAS qt_sqlite3)
foreach(header nlohmann_json fmt glm)
  add_library(qt_${header} INTERFACE)
endforeach()
target_include_directories(qt_nlohmann_json INTERFACE "${S}/nlohmann_json/include")
target_include_directories(qt_fmt INTERFACE "${S}/fmt/include")
target_compile_definitions(qt_fmt INTERFACE FMT_HEADER_ONLY=1)
target_include_directories(qt_glm INTERFACE "${S}/glm")
add_library(nlohmann_json::nlohmann_json ALIAS qt_nlohmann_json)
add_library(fmt::fmt ALIAS qt_fmt)
add_library(glm::glm ALIAS qt_glm)

# libmain.so: the game's main, started by SDL's activity as SDL_main. SDL_main.h renames main;
# it is forced in here, as only the runtime includes SDL's headers.
function(qt_android_app source)
  add_library(main SHARED ${source})
  target_compile_options(main PRIVATE -include SDL_main.h)
  target_link_libraries(main PRIVATE qt_bot SDL2::SDL2 SDL2::SDL2main android log)
endfunction()
