# Fails when a source file includes a folder its layer may not use, or SDL, Box2D or SQLite
# where its rule does not name them. Run by the build (cmake -P) with
#   -DROOT=<source dir> -DSTAMP=<file to touch> -DRULES=<folder=allowed,allowed|folder=...>
# Each rule names a folder and every folder it may include (itself included), and <SDL>,
# <box2d> or <sqlite3> where it may include that library.
cmake_minimum_required(VERSION 3.22...3.25)

set(problems "")
string(REPLACE "|" ";" RULES "${RULES}")
foreach(rule IN LISTS RULES)
  if(rule STREQUAL "")
    continue()
  endif()
  string(REPLACE "=" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 allowed)
  string(REPLACE "," ", " allowedText "${allowed}")
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      # A runtime subsystem is named with its folder (runtime/physics); a game folder that
      # may use the runtime may use all of it.
      if(line MATCHES "#[ \t]*include[ \t]*\"(runtime/[a-z]+|[a-z]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(NOT target IN_LIST allowed AND NOT (target MATCHES "^runtime/" AND "runtime" IN_LIST allowed))
          file(RELATIVE_PATH where "${ROOT}" "${source}")
          list(APPEND problems "${where}: ${folder}/ may not include ${target}/ (it may use ${allowedText})")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<(SDL|box2d|sqlite3)[/._]")
        set(library "<${CMAKE_MATCH_1}>")
        if(NOT library IN_LIST allowed)
          file(RELATIVE_PATH where "${ROOT}" "${source}")
          list(APPEND problems "${where}: ${folder}/ may not include ${library} (it may use ${allowedText})")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Include layering broken (docs/architecture.md, Layers):\n  ${text}")
endif()
file(TOUCH "${STAMP}")
