# The browser build (Emscripten): the libraries come from the cache that scripts/web fills from
# Debian's source packages, under the same target names as on the desktop; the header-only
# ones are Debian's own headers, seen through a folder that holds nothing else.
set(QT_WEB_PREFIX "" CACHE PATH "The browser build's library cache (scripts/web)")
option(QT_WEB_TEST_HOOKS "The test page: the game answers the browser test's questions (app/BrowserHooks)" OFF)
if(NOT EXISTS "${QT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser library cache at \"${QT_WEB_PREFIX}\": build with scripts/web")
endif()

set(QT_WEB_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${QT_WEB_HEADERS}")
foreach(dir nlohmann fmt glm)
  file(CREATE_LINK "/usr/include/${dir}" "${QT_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()

function(qt_web_target name)
  cmake_parse_arguments(T "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  target_include_directories(${name} SYSTEM INTERFACE ${T_INCLUDES})
  target_link_libraries(${name} INTERFACE ${T_LIBS})
  target_compile_definitions(${name} INTERFACE ${T_DEFINES})
endfunction()

set(L "${QT_WEB_PREFIX}/lib")
qt_web_target(PkgConfig::SDL2 INCLUDES "${QT_WEB_PREFIX}/include/SDL2"
              LIBS ${L}/libSDL2_image.a ${L}/libSDL2_ttf.a ${L}/libfreetype.a ${L}/libSDL2_mixer.a ${L}/libSDL2.a)
qt_web_target(box2d::box2d INCLUDES "${QT_WEB_PREFIX}/include" LIBS ${L}/libbox2d.a)
qt_web_target(SQLite::SQLite3 INCLUDES "${QT_WEB_PREFIX}/include" LIBS ${L}/libsqlite3.a)
qt_web_target(nlohmann_json::nlohmann_json INCLUDES "${QT_WEB_HEADERS}")
qt_web_target(fmt::fmt INCLUDES "${QT_WEB_HEADERS}" DEFINES FMT_HEADER_ONLY=1)
qt_web_target(glm::glm INCLUDES "${QT_WEB_HEADERS}")

# The game reads JSON defensively with exceptions; Emscripten turns them off unless asked.
# WebAssembly's own exceptions (browsers since 2021-22) rather than JavaScript's: no JavaScript
# trampoline around every call that may throw, and 6% less code.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
# LLVM 14 finds coroutines only in std::experimental (runtime/core/Coroutine.h) and says so each time.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Called once the game's target exists: the script, code and preloaded assets that
# web/publish.py turns into the site with the page of web/ (scripts/web).
function(qt_web_page target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME index SUFFIX ".js")
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/app/BrowserPage.cpp)
  # The published page answers no questions: the hooks and the bot's advice are the test page's.
  set(exported "'FS'")
  if(QT_WEB_TEST_HOOKS)
    target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/app/BrowserHooks.cpp)
    target_compile_definitions(${target} PRIVATE QT_WEB_TEST_HOOKS=1)
    set(exported "'FS','ccall'")
  endif()
  # The regular and the bold face: SDL_ttf's made-up bold is spaced differently without HarfBuzz.
  set(fonts /usr/share/fonts/truetype/dejavu)
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@/assets/fonts/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf"
    # The page shows the icon from its own files; nobody reads the sprites' notes.
    "SHELL:--exclude-file *.md" "SHELL:--exclude-file *icon.svg"
    -lidbfs.js
    "SHELL:-s ENVIRONMENT=web"
    "SHELL:-s ALLOW_MEMORY_GROWTH=1"
    "SHELL:-s INITIAL_MEMORY=67108864"
    "SHELL:-s EXPORTED_RUNTIME_METHODS=[${exported}]"
    # SDL's audio asks for these; autoResumeAudioContext starts the sound on the first touch,
    # click or key, as browsers allow it only from a gesture.
    "SHELL:-s DEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json")
endfunction()
