# cmake -DSOURCE=<profile folder> -DTARGET=<folder> -P layprofile.cmake
# Lays the sample profile out unless a profile is already there: the user's
# own edits to it are never replaced.
if(NOT EXISTS "${TARGET}")
    get_filename_component(parent "${TARGET}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(COPY "${SOURCE}/" DESTINATION "${TARGET}")
endif()
