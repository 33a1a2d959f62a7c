# The test SDK providers: every outside SDK interface implemented on the
# engine (nodes for the consent dialog and the ads, the settings store for
# consent answers, the event store for analytics). Backend side: never game code.
trovik_layer(trovik_backend_test_sdk backends/test_sdk)
target_link_libraries(trovik_backend_test_sdk PUBLIC trovik_engine)

set(TROVIK_TEST_LIBS_testsdk trovik_backend_test_sdk)

# The event store and the benchmarks are defined after this file is read:
# link them once every target exists (without the store, events are not kept).
function(trovik_test_sdk_wire_event_store)
  if(TARGET trovik_event_store)
    target_link_libraries(trovik_backend_test_sdk PUBLIC trovik_event_store)
    target_compile_definitions(trovik_backend_test_sdk PUBLIC TROVIK_TEST_SDK_EVENT_STORE=1)
  endif()
  if(TARGET trovik_bench)
    target_link_libraries(trovik_bench PRIVATE trovik_backend_test_sdk)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL trovik_test_sdk_wire_event_store)
