# corvalde_add_test(<name> LABEL unit|sim|gui SOURCES ... [LIBS ...] [TIMEOUT s])
# One Qt Test executable per suite, run offscreen with its own label and time-out.
function(corvalde_add_test name)
    cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_LABEL)
        message(FATAL_ERROR "corvalde_add_test(${name}): LABEL is required")
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    if(CORVALDE_SANITIZE)
        math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 3") # instrumented code runs a few times slower
        if(CMAKE_BUILD_TYPE STREQUAL "Debug")
            math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 2") # and unoptimised, slower again
        endif()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE corvalde_testsupport Qt5::Test ${ARG_LIBS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        LABELS ${ARG_LABEL}
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVALDE_BIN_DIR=${CMAKE_BINARY_DIR}/bin")
endfunction()
