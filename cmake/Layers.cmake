# One library per folder, and a folder sees only the folders it links.
#
# Sources keep including by folder ("world/TaskInfo.h", "engine/ui/Canvas.h"),
# but neither src/ nor the project root is an include directory. Each library
# gets an include root of its own in the build tree holding one link per
# folder it is made of (<build>/layers/game_windows/game_windows -> src/game_windows).
# Its dependencies add their roots, so a folder that does not link another
# cannot name that folder's headers: the include does not compile.
#
#   cowbell_layer(<target> FOLDERS <dir>... [PUBLIC <target>...] [PRIVATE <target>...])
#
# <dir> is relative to the project root; "src/" is dropped from the include
# name ("src/world" is included as "world/", "engine/ui" as "engine/ui/").
# Every .cpp below the folders is compiled (new files join at the next build).
# A folder without sources yet makes an INTERFACE library of its headers.
function(cowbell_layer target)
  cmake_parse_arguments(L "" "" "FOLDERS;PUBLIC;PRIVATE" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  set(sources)
  foreach(folder ${L_FOLDERS})
    string(REGEX REPLACE "^src/" "" name ${folder})
    set(link ${root}/${name})
    set(original ${PROJECT_SOURCE_DIR}/${folder})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    set(current "")
    if(IS_SYMLINK ${link})
      file(READ_SYMLINK ${link} current)
    endif()
    if(NOT current STREQUAL original)
      file(REMOVE ${link})
      file(CREATE_LINK ${original} ${link} SYMBOLIC)
    endif()
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${original}/*.cpp)
    list(APPEND sources ${found})
  endforeach()

  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC cowbell_options ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE cowbell_options ${L_PUBLIC} ${L_PRIVATE})
  endif()
endfunction()
