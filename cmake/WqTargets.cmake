# wq_library(NAME [DEPS <targets...>])
# The static library of a folder: every source of the folder that calls it, and no other, so
# that what a library is built from shows where its code lives.
function(wq_library name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "wq_library(${name} DEPS ...) takes the sources of its own folder; "
                            "unexpected: ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()
