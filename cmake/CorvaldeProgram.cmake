# corvalde_add_program(<Name> LIBRARY <lib> [SOURCES main.cpp ...] [DESTINATION <dir>])
# Builds the executable under the exact name the programs start each other by;
# all logic lives in <lib>, the executable only holds main.cpp.
function(corvalde_add_program name)
    cmake_parse_arguments(ARG "" "LIBRARY;DESTINATION" "SOURCES" ${ARGN})
    if(NOT ARG_SOURCES)
        set(ARG_SOURCES main.cpp)
    endif()
    add_executable(${name} WIN32 ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARY})
    if(NOT ARG_DESTINATION)
        set(ARG_DESTINATION .)
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION ${ARG_DESTINATION})
    corvalde_list_program(${name})
endfunction()

# corvalde_list_program(<Name>)
# Names an executable that tools/run.sh may start; the configure step writes
# the names, one a line, to programs.txt in the build folder.
function(corvalde_list_program name)
    set_property(GLOBAL APPEND PROPERTY CORVALDE_PROGRAMS ${name})
endfunction()
