# The analytics event store and its report tool.
#
# trovik_event_store: the SQLite-backed store that SDK providers write every
# event they receive into (backend side: engine only, never game code).
# trovik-events: the per-stage report over a data directory's store.
find_package(SQLite3 REQUIRED)

trovik_layer(trovik_event_store backends/event_store)
target_link_libraries(trovik_event_store PUBLIC trovik_engine SQLite::SQLite3)

file(GLOB trovik_events_report_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/app/events/*.cpp)
add_library(trovik_events_report STATIC ${trovik_events_report_srcs})
target_include_directories(trovik_events_report PUBLIC ${CLI11_INCLUDE_DIR})
target_link_libraries(trovik_events_report PUBLIC trovik_event_store)

add_executable(trovik-events src/app/events_main.cpp)
target_link_libraries(trovik-events PRIVATE trovik_events_report)

set(TROVIK_TEST_LIBS_eventstore trovik_events_report trovik_event_store)

# Test and benchmark targets are made after this file is read.
function(trovik_events_wire_late_targets)
  if(TARGET eventstore_tests)
    target_compile_definitions(eventstore_tests PRIVATE TROVIK_EVENTS_BIN="$<TARGET_FILE:trovik-events>")
    add_dependencies(eventstore_tests trovik-events)
  endif()
  if(TARGET trovik_bench)
    target_link_libraries(trovik_bench PRIVATE trovik_event_store)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL trovik_events_wire_late_targets)
