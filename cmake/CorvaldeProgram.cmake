# corvalde_add_program(<Name> LIBRARY <lib> [SOURCES main.cpp ...] [DESTINATION <dir>]
#     [SIMULATOR <device> [<option>...] SIMULATOR_TEXT <text>] [EXAMPLE_ARGUMENTS <arg>...]
#     [INI_PORT_KEY <Section/Key>] [PORT_FILE <file>] [RUN_INI <file> <Section/Key>]
#     [RUN_SETTING <file>] [ARGUMENTS_ON_SIMULATOR <arg>...])
# Builds the executable under the exact name the programs start each other by;
# all logic lives in <lib>, the executable only holds main.cpp. DESTINATION is
# its sub-folder, below bin/ in the build as in the installed suite.
#
# The rest is what tools/run.sh starts the program with (its facts, which the
# configure writes to run-facts.txt):
#   SIMULATOR       the corvalde-sim device (and its options) the program runs
#                   against when started with no arguments; SIMULATOR_TEXT
#                   names it in what the script says ("simulated radio extender")
#   EXAMPLE_ARGUMENTS  a program with no simulator that is only started by
#                   another: the command line it is started with, shown
#   INI_PORT_KEY    the simulator's port goes to Section/Key of <Name>.ini beside
#                   the built program; the program takes no arguments, a port
#                   named is offered in its port list
#   PORT_FILE       a file of the run folder that holds the port name alone
#   RUN_INI         an ini file of the run folder (read from the current folder)
#                   whose Section/Key gets the simulator's port; ports named are
#                   offered as with INI_PORT_KEY
#   RUN_SETTING     the "Setting.cfg" of the run folder: it names the simulator's
#                   port, or the port named, with the USB filter off
#   ARGUMENTS_ON_SIMULATOR  arguments that start the program against its
#                   simulator all the same, passed on to it
function(corvalde_add_program name)
    cmake_parse_arguments(ARG "" "LIBRARY;DESTINATION;SIMULATOR_TEXT;INI_PORT_KEY;PORT_FILE;RUN_SETTING"
        "SOURCES;SIMULATOR;EXAMPLE_ARGUMENTS;RUN_INI;ARGUMENTS_ON_SIMULATOR" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "corvalde_add_program(${name}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_SOURCES)
        set(ARG_SOURCES main.cpp)
    endif()
    add_executable(${name} WIN32 ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARY})
    if(NOT ARG_DESTINATION)
        set(ARG_DESTINATION .)
    endif()
    if(NOT ARG_DESTINATION STREQUAL ".")
        set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${ARG_DESTINATION}")
    endif()
    install(TARGETS ${name} RUNTIME DESTINATION ${ARG_DESTINATION})

    if(NOT "${ARG_SIMULATOR}" STREQUAL "" AND "${ARG_SIMULATOR_TEXT}" STREQUAL "")
        message(FATAL_ERROR "corvalde_add_program(${name}): SIMULATOR needs its SIMULATOR_TEXT")
    endif()
    if("${ARG_SIMULATOR}" STREQUAL "" AND NOT "${ARG_SIMULATOR_TEXT}" STREQUAL "")
        message(FATAL_ERROR "corvalde_add_program(${name}): SIMULATOR_TEXT without a SIMULATOR")
    endif()
    set(run_ini_key)
    if(DEFINED ARG_RUN_INI)
        list(LENGTH ARG_RUN_INI count)
        if(NOT count EQUAL 2)
            message(FATAL_ERROR "corvalde_add_program(${name}): RUN_INI takes a file and a Section/Key")
        endif()
        list(GET ARG_RUN_INI 1 run_ini_key)
        list(GET ARG_RUN_INI 0 ARG_RUN_INI)
    endif()
    foreach(key ${ARG_INI_PORT_KEY} ${run_ini_key})
        if(NOT key MATCHES "^[^/]+/[^/]+$")
            message(FATAL_ERROR "corvalde_add_program(${name}): \"${key}\" is no Section/Key")
        endif()
    endforeach()
    # Command lines as words joined by blanks: the script splits them at blanks.
    foreach(list ARG_SIMULATOR ARG_EXAMPLE_ARGUMENTS ARG_ARGUMENTS_ON_SIMULATOR)
        foreach(word IN LISTS ${list})
            if(word STREQUAL "" OR word MATCHES "[ \t]")
                message(FATAL_ERROR "corvalde_add_program(${name}): a word of ${list} is empty or holds a blank")
            endif()
        endforeach()
        list(JOIN ${list} " " ${list})
    endforeach()
    set(sub_folder)
    if(NOT ARG_DESTINATION STREQUAL ".")
        set(sub_folder "${ARG_DESTINATION}")
    endif()
    corvalde_list_program(${name})
    corvalde_program_fact(${name} simulator "${ARG_SIMULATOR}")
    corvalde_program_fact(${name} simulator-text "${ARG_SIMULATOR_TEXT}")
    corvalde_program_fact(${name} example-arguments "${ARG_EXAMPLE_ARGUMENTS}")
    corvalde_program_fact(${name} ini-port-key "${ARG_INI_PORT_KEY}")
    corvalde_program_fact(${name} port-file "${ARG_PORT_FILE}")
    corvalde_program_fact(${name} run-ini "${ARG_RUN_INI}")
    corvalde_program_fact(${name} run-ini-key "${run_ini_key}")
    corvalde_program_fact(${name} run-setting "${ARG_RUN_SETTING}")
    corvalde_program_fact(${name} sub-folder "${sub_folder}")
    corvalde_program_fact(${name} arguments-on-simulator "${ARG_ARGUMENTS_ON_SIMULATOR}")
endfunction()

# corvalde_list_program(<Name>)
# Names an executable that tools/run.sh may start; corvalde_write_program_lists()
# writes the names, one a line, to programs.txt in the build folder.
function(corvalde_list_program name)
    set_property(GLOBAL APPEND PROPERTY CORVALDE_PROGRAMS ${name})
endfunction()

# corvalde_program_fact(<Name> <fact> <value>)
# One fact tools/run.sh starts the program with (see corvalde_add_program); an
# empty value is no fact. corvalde_write_program_lists() writes them to
# run-facts.txt in the build folder.
function(corvalde_program_fact name fact value)
    if("${value}" STREQUAL "")
        return()
    endif()
    # The script reads a line as program, fact and value between tabs.
    if("${value}" MATCHES "[\t\n\r]")
        message(FATAL_ERROR "corvalde_program_fact(${name}): ${fact} holds a tab or a line break")
    endif()
    set_property(GLOBAL APPEND PROPERTY CORVALDE_RUN_FACTS "${name}\t${fact}\t${value}")
endfunction()

# Writes programs.txt and run-facts.txt into the build folder: once, at the end
# of the top-level CMakeLists.txt, when every program has listed itself.
function(corvalde_write_program_lists)
    get_property(programs GLOBAL PROPERTY CORVALDE_PROGRAMS)
    list(JOIN programs "\n" programs_text)
    file(WRITE ${CMAKE_BINARY_DIR}/programs.txt "${programs_text}\n")
    get_property(facts GLOBAL PROPERTY CORVALDE_RUN_FACTS)
    list(JOIN facts "\n" facts_text)
    file(WRITE ${CMAKE_BINARY_DIR}/run-facts.txt
        "# What tools/run.sh starts each program with: program, fact and value, between tabs.\n${facts_text}\n")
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
