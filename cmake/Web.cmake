# The browser build (emcmake cmake): the third-party libraries come from the
# prefix scripts/web-deps.sh builds, linked by full path, and stand in for the
# targets the desktop build finds on the system. Only the game is built: the
# tests, tools and benchmarks run on the desktop.
if(NOT COWBELL_WEB_PREFIX OR NOT EXISTS ${COWBELL_WEB_PREFIX}/cowbell-web.cmake)
  message(FATAL_ERROR "COWBELL_WEB_PREFIX must name the prefix of scripts/web-deps.sh")
endif()
include(${COWBELL_WEB_PREFIX}/cowbell-web.cmake)

set(BUILD_TESTING OFF CACHE BOOL "" FORCE)
set(COWBELL_BENCH OFF CACHE BOOL "" FORCE)
set(COWBELL_FUZZ OFF CACHE BOOL "" FORCE)

# Exceptions are off in emscripten unless asked for; the game reports errors with them.
# Its libc++ 13 keeps coroutines under std::experimental (engine/time/Coroutine.h).
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

function(cowbell_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${COWBELL_WEB_INCLUDE_DIRS})
  target_link_libraries(${name} INTERFACE ${ARGN})
endfunction()
cowbell_web_target(PkgConfig::SDL2 ${COWBELL_WEB_LIBRARIES})
target_link_options(PkgConfig::SDL2 INTERFACE ${COWBELL_WEB_LINK_OPTIONS})
cowbell_web_target(PkgConfig::EPOXY)  # WebGL2 needs no loader
cowbell_web_target(SQLite::SQLite3 ${COWBELL_WEB_SQLITE3})
cowbell_web_target(nlohmann_json::nlohmann_json)
cowbell_web_target(glm::glm)
