# Shared compile settings for every target of the project.
add_library(cowbell_options INTERFACE)
target_compile_options(cowbell_options INTERFACE -Wall -Wextra -Werror)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # GCC 12 reports false positives in optimised builds: on std::variant/optional,
  # and on string concatenation inlined at -O3 (its PR 105329).
  target_compile_options(cowbell_options INTERFACE -Wno-maybe-uninitialized -Wno-restrict)
endif()
if(COWBELL_SANITIZE)
  target_compile_options(cowbell_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(cowbell_options INTERFACE -fsanitize=address,undefined)
endif()
if(COWBELL_ABORT_ON_MISUSE)
  # Misuse checks (engine/log/Check.h) stop the program where the mistake is made.
  target_compile_definitions(cowbell_options INTERFACE COWBELL_ABORT_ON_MISUSE)
endif()
