# The Android build (docs/android.md), run by Gradle through the NDK's CMake: the libraries
# are built from their release archives, which Gradle's fetchSources task unpacks under
# QT_ANDROID_SOURCES, under the same target names as on the desktop; the game is libmain.so,
# which SDL's activity loads and starts.
# This machine has no NDK: scripts/android-host-check builds the same with its own compiler.
set(QT_ANDROID_SOURCES "" CACHE PATH "Unpacked release archives (android/app/build.gradle, fetchSources)")
set(S "${QT_ANDROID_SOURCES}")
foreach(needed SDL2/CMakeLists.txt SDL2_image/CMakeLists.txt SDL2_ttf/external/freetype/CMakeLists.txt
               SDL2_mixer/CMakeLists.txt box2d/CMakeLists.txt sqlite3/sqlite3.c nlohmann_json/include/nlohmann/json.hpp
               fmt/include/fmt/format.h glm/glm/glm.hpp)
  if(NOT EXISTS "${S}/${needed}")
    message(FATAL_ERROR "no ${needed} under QT_ANDROID_SOURCES=\"${S}\": run `./gradlew fetchSources` (docs/android.md)")
  endif()
endforeach()

enable_language(C)  # SQLite's one file below; the game itself is C++ only

# SDL and its satellites are shared libraries, as SDL's activity loads them by name; each
# satellite links only what it needs, and nothing it would have to find on the build machine.
# Nothing is installed: the APK takes the libraries from the build, and an install rule for a
# satellite would ask for SDL's, which a subproject does not export.
set(BUILD_SHARED_LIBS ON CACHE BOOL "" FORCE)
set(SDL2_DISABLE_INSTALL ON CACHE BOOL "" FORCE)
foreach(satellite SDL2IMAGE SDL2TTF SDL2MIXER)
  set(${satellite}_INSTALL OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
add_subdirectory("${S}/SDL2" sdl2 EXCLUDE_FROM_ALL)
# Pictures are PNG and SVG only, both built into SDL2_image (stb_image, nanosvg).
set(SDL2IMAGE_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_BACKEND_STB ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_TESTS OFF CACHE BOOL "" FORCE)
foreach(format AVIF BMP GIF JPG JXL LBM PCX PNM QOI TGA TIF WEBP XCF XPM XV)
  set(SDL2IMAGE_${format} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2IMAGE_PNG ON CACHE BOOL "" FORCE)
set(SDL2IMAGE_SVG ON CACHE BOOL "" FORCE)
add_subdirectory("${S}/SDL2_image" sdl2_image EXCLUDE_FROM_ALL)
# FreeType comes inside SDL2_ttf's release archive (external/freetype) and is linked into
# libSDL2_ttf.so; a find_package(Freetype) would look for one on the build machine.
set(SDL2TTF_VENDORED ON CACHE BOOL "" FORCE)
set(SDL2TTF_HARFBUZZ OFF CACHE BOOL "" FORCE)
set(SDL2TTF_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory("${S}/SDL2_ttf" sdl2_ttf EXCLUDE_FROM_ALL)
# The mixer plays what the game makes and the WAV and Ogg Vorbis files that replace it
# (docs/sounds.md), as in the browser: stb_vorbis is built in, so no decoder library to vendor,
# and the notices name it.
set(SDL2MIXER_VENDORED OFF CACHE BOOL "" FORCE)
foreach(codec FLAC MOD MIDI MP3 OPUS WAVPACK GME CMD)
  set(SDL2MIXER_${codec} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2MIXER_WAVE ON CACHE BOOL "" FORCE)
set(SDL2MIXER_VORBIS STB CACHE STRING "" FORCE)
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
add_subdirectory("${S}/SDL2_mixer" sdl2_mixer EXCLUDE_FROM_ALL)
# Box2D goes into libmain.so: static. Its CMake is older than option() taking a plain
# variable, so the cache entry is what it reads.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_UNIT_TESTS OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_TESTBED OFF CACHE BOOL "" FORCE)
set(BOX2D_BUILD_DOCS OFF CACHE BOOL "" FORCE)
add_subdirectory("${S}/box2d" box2d EXCLUDE_FROM_ALL)
if(NOT TARGET box2d::box2d)
  add_library(box2d::box2d ALIAS box2d)
endif()

add_library(qt_sqlite3 STATIC "${S}/sqlite3/sqlite3.c")  # the amalgamation: one file
target_include_directories(qt_sqlite3 PUBLIC "${S}/sqlite3")
target_compile_definitions(qt_sqlite3 PRIVATE SQLITE_OMIT_LOAD_EXTENSION)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2 SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
                      SDL2_mixer::SDL2_mixer)
add_library(SQLite::SQLite3 ALIAS qt_sqlite3)
foreach(header nlohmann_json fmt glm)
  add_library(qt_${header} INTERFACE)
endforeach()
target_include_directories(qt_nlohmann_json SYSTEM INTERFACE "${S}/nlohmann_json/include")
target_include_directories(qt_fmt SYSTEM INTERFACE "${S}/fmt/include")
target_compile_definitions(qt_fmt INTERFACE FMT_HEADER_ONLY=1)
target_include_directories(qt_glm SYSTEM INTERFACE "${S}/glm")
add_library(nlohmann_json::nlohmann_json ALIAS qt_nlohmann_json)
add_library(fmt::fmt ALIAS qt_fmt)
add_library(glm::glm ALIAS qt_glm)

# libmain.so: the game's main, started by SDL's activity as SDL_main (SDL finds it by that
# name, so no SDL2main is linked). SDL_main.h renames main; it is forced in here, as only the
# runtime includes SDL's headers.
function(qt_android_app source)
  add_library(main SHARED ${source})
  target_compile_options(main PRIVATE -include SDL_main.h)
  target_link_libraries(main PRIVATE qt_bot SDL2::SDL2)
  if(ANDROID)
    target_link_libraries(main PRIVATE android log)
  endif()
endfunction()
