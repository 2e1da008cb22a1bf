# Our own targets build warning-free in the builds we check (dev, asan, fuzz, CI); elsewhere a
# new compiler's warning must not stop a user's or a distribution's build.
option(LUMORA_WERROR "Treat compiler warnings in Lumora's own targets as errors" OFF)

function(lumora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(LUMORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
    # GCC 12's -Wrestrict misfires inside libstdc++ on "literal" + std::string at -O2 (GCC bug
    # 105329, fixed in 13); it stays a warning there instead of failing the build.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-error=restrict)
    endif()
  endif()
endfunction()
