# Build time. CI builds both trees from scratch on two cores, so what a clean
# build costs is what every change waits for.
#
# Unity builds: each target compiles its sources in batches, so the big
# headers (JSON, gtest, the engine's) are parsed and their templates
# instantiated once per batch instead of once per file. Names in anonymous
# namespaces must therefore be unique within a target. -DCMAKE_UNITY_BUILD=OFF
# goes back to one object per file.
if(NOT DEFINED CMAKE_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON CACHE BOOL "Compile each target's sources in batches")
endif()
if(NOT DEFINED CMAKE_UNITY_BUILD_BATCH_SIZE)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE 8 CACHE STRING "Sources per unity batch")
endif()

# lld links the sanitized test programs in a fraction of GNU ld's time.
option(COWBELL_LLD "Link with lld when the compiler can" ON)
if(COWBELL_LLD AND NOT EMSCRIPTEN)  # emcc links with its own lld
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld COWBELL_HAVE_LLD)
  if(COWBELL_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# The sanitizers' stack traces need file and line, not variables and types:
# line tables save about a tenth of the debug build and a quarter of its
# disk. A debugger session wants -DCOWBELL_FULL_DEBUG_INFO=ON.
option(COWBELL_FULL_DEBUG_INFO "Full debug info in Debug builds (line tables only otherwise, clang)" OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND NOT COWBELL_FULL_DEBUG_INFO)
  add_compile_options($<$<CONFIG:Debug>:-gline-tables-only>)
endif()
