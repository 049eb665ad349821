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

# corvalde_translation_sources(<Name> TS <file.ts> LIBRARIES <lib>... [SOURCES <file>...])
# Writes translations/<Name>.lst in the build folder: every .cpp, .h and .ui of
# the program's libraries and the given sources, one absolute path a line, as
# lupdate reads a list. The translation test merges them against <file.ts>;
# the target <name>_lupdate (lower case, not built by default) brings
# <file.ts> up to date with them.
function(corvalde_translation_sources name)
    cmake_parse_arguments(ARG "" "TS" "LIBRARIES;SOURCES" ${ARGN})
    set(files)
    foreach(lib ${ARG_LIBRARIES})
        get_target_property(dir ${lib} SOURCE_DIR)
        get_target_property(sources ${lib} SOURCES)
        foreach(source ${sources})
            if(source MATCHES "\\.(cpp|h|ui)$")
                get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
                list(APPEND files ${path})
            endif()
        endforeach()
    endforeach()
    foreach(source ${ARG_SOURCES})
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND files ${path})
    endforeach()
    list(REMOVE_DUPLICATES files)
    list(JOIN files "\n" text)
    set(list_file ${CMAKE_BINARY_DIR}/translations/${name}.lst)
    file(WRITE ${list_file} "${text}\n")
    get_filename_component(ts ${ARG_TS} ABSOLUTE)
    string(TOLOWER ${name} lower)
    add_custom_target(${lower}_lupdate
        COMMAND Qt5::lupdate -I ${CMAKE_SOURCE_DIR} -locations relative -no-obsolete @${list_file} -ts ${ts}
        COMMENT "Updating ${ts} from the sources of ${name}"
        VERBATIM)
endfunction()
