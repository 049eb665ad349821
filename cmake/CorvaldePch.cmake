# Build time: most of a unit's time goes to the headers it shares with its
# neighbours. A precompiled header is loaded whole by every unit that uses it,
# which costs about half of what parsing it does, so a header set pays only
# where nearly every user would parse all of it anyway: what every test
# includes through testing/support/testmain.h. Libraries of several sources
# compile them in combined units instead, so that their shared headers are
# parsed once per batch (a header set on top of that costs as much as it saves).
#
# Every source still includes what it uses: CORVALDE_PCH=OFF and
# CORVALDE_UNITY=OFF compile each on its own, and must pass as well.

set(CORVALDE_PCH_TEST_HEADERS <QApplication> <QTest>)
set(CORVALDE_UNITY_BATCH 8)

# The host library of a set: one empty unit, on which the header is compiled.
# Its links are the least its users have, so that the macros it is compiled
# with (QT_WIDGETS_LIB, ...) are defined the same in every user, as the
# compiler requires for a header to be reused.
function(corvalde_pch_host kind)
    set(source ${CMAKE_BINARY_DIR}/pch/corvalde_pch_${kind}.cpp)
    if(NOT EXISTS ${source})
        file(WRITE ${source} "// The precompiled headers of the ${kind} set are made with this unit.\n")
    endif()
    add_library(corvalde_pch_${kind} STATIC ${source})
    target_link_libraries(corvalde_pch_${kind} PRIVATE ${ARGN})
    string(TOUPPER ${kind} upper)
    target_precompile_headers(corvalde_pch_${kind} PRIVATE ${CORVALDE_PCH_${upper}_HEADERS})
    set_target_properties(corvalde_pch_${kind} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF UNITY_BUILD OFF)
endfunction()

# Whether target links lib, directly or through targets of this tree.
function(corvalde_pch_links target lib result)
    set(found OFF)
    set(pending ${target})
    set(seen)
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen)
            continue()
        endif()
        list(APPEND seen ${current})
        if(current STREQUAL lib)
            set(found ON)
            break()
        endif()
        if(NOT TARGET ${current})
            continue()
        endif()
        get_target_property(imported ${current} IMPORTED)
        if(imported)
            continue()
        endif()
        get_target_property(type ${current} TYPE)
        set(links)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(direct ${current} LINK_LIBRARIES)
            if(direct)
                list(APPEND links ${direct})
            endif()
        endif()
        get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
        if(interface)
            list(APPEND links ${interface})
        endif()
        foreach(link ${links})
            # $<LINK_ONLY:x> and the like: the target inside.
            string(REGEX REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1" link "${link}")
            list(APPEND pending ${link})
        endforeach()
    endwhile()
    set(${result} ${found} PARENT_SCOPE)
endfunction()

# The C++ sources of target, those AUTOMOC adds excepted.
function(corvalde_cxx_sources target result)
    get_target_property(sources ${target} SOURCES)
    set(cxx)
    foreach(source ${sources})
        if(source MATCHES "\\.cpp$" AND NOT source MATCHES "^\\$<")
            list(APPEND cxx ${source})
        endif()
    endforeach()
    set(${result} ${cxx} PARENT_SCOPE)
endfunction()

# Gives every compiled target under dir (and its sub-folders) its header set
# and, for a library, its combined units.
function(corvalde_build_time_apply dir)
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR target MATCHES "^corvalde_pch_")
            continue()
        endif()
        if(CORVALDE_UNITY AND type MATCHES "LIBRARY$")
            corvalde_cxx_sources(${target} cxx)
            list(LENGTH cxx count)
            if(count GREATER 1)
                set_target_properties(${target} PROPERTIES
                    UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${CORVALDE_UNITY_BATCH})
            endif()
        endif()
        if(NOT CORVALDE_PCH)
            continue()
        endif()
        corvalde_pch_links(${target} Qt5::Test test)
        corvalde_pch_links(${target} Qt5::Widgets widgets)
        if(NOT (test AND widgets))
            continue()
        endif()
        target_precompile_headers(${target} REUSE_FROM corvalde_pch_test)
        if(NOT CMAKE_VERSION VERSION_LESS 3.18)
            # A test's own moc output is included by its source: the unit
            # AUTOMOC adds is empty, and loading the header would be all its cost.
            get_target_property(binary ${target} BINARY_DIR)
            set_source_files_properties(${binary}/${target}_autogen/mocs_compilation.cpp
                DIRECTORY ${dir} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        corvalde_build_time_apply(${subdir})
    endforeach()
endfunction()

# Called once the whole tree is known.
function(corvalde_build_time)
    if(CORVALDE_PCH)
        corvalde_pch_host(test Qt5::Test Qt5::Widgets)
    endif()
    corvalde_build_time_apply(${CMAKE_SOURCE_DIR})
endfunction()
