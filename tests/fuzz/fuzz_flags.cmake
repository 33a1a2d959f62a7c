# Compiler flags of the fuzz build (TROVIK_BUILD_FUZZ), read before any target
# is made so that every library is built with them.
#
# Address and undefined-behaviour sanitizers, plus float-cast-overflow, which
# clang leaves out of "undefined" and g++ does not check at all: authored
# numbers reach float-to-integer conversions. Libraries get coverage
# instrumentation only; the fuzz targets link libFuzzer's driver
# (tests/fuzz/CMakeLists.txt).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TROVIK_BUILD_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()
set(TROVIK_FUZZ_SANITIZERS address,undefined,float-cast-overflow)
# clang 14 cannot emit the "function" check together with coverage in
# coroutines ("Cannot represent a difference across sections"), so it is left out.
add_compile_options(-fsanitize=fuzzer-no-link,${TROVIK_FUZZ_SANITIZERS} -fno-sanitize=function
                    -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=${TROVIK_FUZZ_SANITIZERS})
# stb_image copies a PNG's first image chunk with memcpy(NULL, src, 0) when that
# chunk is empty: undefined on paper, harmless in practice, and inside the
# system's header, so that one check is left out of the one file compiling it.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/src/engine/stb_impl.cpp PROPERTIES
  COMPILE_OPTIONS -fno-sanitize=nonnull-attribute)
