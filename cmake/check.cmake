# trovik-check: validates, solves, proves and explains stages.
#
# trovik_check holds every command; the search commands (solve, prove) are
# registered only once their source is in the tree.
file(GLOB trovik_check_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/app/check/*.cpp)
add_library(trovik_check STATIC ${trovik_check_srcs})
target_link_libraries(trovik_check PUBLIC trovik_runner)
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/src/app/check/search_commands.cpp)
  target_compile_definitions(trovik_check PUBLIC TROVIK_CHECK_SEARCH=1)
endif()

add_executable(trovik-check src/app/check_main.cpp)
target_link_libraries(trovik-check PRIVATE trovik_check)

# A search allocates and frees small blocks all the time (script lines, scene
# copies, the game's own event runs); mimalloc serves them with about a tenth
# fewer instructions of the whole search than the C library's allocator. It
# replaces malloc for the whole process, so it is left out of sanitizer
# builds, whose own allocator must see every block.
option(TROVIK_CHECK_MIMALLOC "Link trovik-check and the benchmarks with mimalloc when it is found" ON)
set(TROVIK_CHECK_ALLOCATOR "")
if(TROVIK_CHECK_MIMALLOC AND NOT TROVIK_SANITIZE)
  find_package(mimalloc CONFIG QUIET)
  if(TARGET mimalloc)
    # Kept as a needed library even where the linker drops unreferenced ones:
    # nothing calls it by name, it stands in for malloc.
    set(TROVIK_CHECK_ALLOCATOR -Wl,--push-state,--no-as-needed mimalloc -Wl,--pop-state)
    target_link_libraries(trovik-check PRIVATE ${TROVIK_CHECK_ALLOCATOR})
  else()
    message(STATUS "mimalloc not found: trovik-check uses the C library's allocator")
  endif()
endif()

set(TROVIK_TEST_LIBS_check trovik_check)

# Test and benchmark targets are made after this file is read.
function(trovik_check_wire_late_targets)
  if(TARGET check_tests)
    target_compile_definitions(check_tests PRIVATE TROVIK_CHECK_BIN="$<TARGET_FILE:trovik-check>")
    add_dependencies(check_tests trovik-check)
  endif()
  if(TARGET trovik_bench)
    target_link_libraries(trovik_bench PRIVATE trovik_check ${TROVIK_CHECK_ALLOCATOR})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL trovik_check_wire_late_targets)
