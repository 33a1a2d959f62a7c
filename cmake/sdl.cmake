# The SDL2 game window backend and the `trovik` executable.
#
# trovik_sdl: rendering, input, text, sound and the desktop device on SDL2
# (engine only, never game code). trovik: the game in a window, wired through
# trovik_app like the headless runner, whose script language it reuses.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2>=2.0.18)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf>=2.0.18)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)

file(GLOB trovik_sdl_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/backends/sdl/*.cpp)
add_library(trovik_sdl STATIC ${trovik_sdl_srcs})
target_include_directories(trovik_sdl PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/src)
target_link_libraries(trovik_sdl PUBLIC trovik_engine PkgConfig::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF
  PkgConfig::SDL2_MIXER PkgConfig::FONTCONFIG)

# The window application: options, the real-time loop and the off-screen mode.
file(GLOB trovik_window_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/app/window/*.cpp)
add_library(trovik_window STATIC ${trovik_window_srcs})
target_link_libraries(trovik_window PUBLIC trovik_app trovik_runner trovik_sdl)

add_executable(trovik src/app/trovik_main.cpp)
target_link_libraries(trovik PRIVATE trovik_window)

# The window tests render in-process with the backend and run the executable.
set(TROVIK_TEST_LIBS_window trovik_window trovik_sdl)

# Test and benchmark targets are made after this file is read: wire them at the
# end of the top directory.
function(trovik_sdl_wire_late_targets)
  if(TARGET window_tests)
    # The screenshots the tests make are kept for a person to look at.
    target_compile_definitions(window_tests PRIVATE TROVIK_WINDOW_BIN="$<TARGET_FILE:trovik>"
      TROVIK_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    add_dependencies(window_tests trovik)
  endif()
  if(TARGET trovik_bench)
    target_link_libraries(trovik_bench PRIVATE trovik_sdl)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL trovik_sdl_wire_late_targets)
