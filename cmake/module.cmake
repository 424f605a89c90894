# kivo_module(name [DEPENDS lib...] [PRIVATE_DEPENDS lib...])
#
# One shape for every module above the platform: `include/<name>/` is its public face,
# `src/` is private to it, and every .cpp under `src/` is built (a folder, not a name
# pattern, chooses the sources). Warnings are on, conversions included. The platform's
# internals (core/..., api/...) are out of reach: a module sees the platform's include/ only.
function(kivo_module name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    if(platform_internals IN_LIST ARG_DEPENDS OR platform_internals IN_LIST ARG_PRIVATE_DEPENDS)
        message(FATAL_ERROR "module ${name}: the platform's internals are the platform's own; "
                            "use its public headers (<platform/...>)")
    endif()
    if(NOT IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/${name})
        message(FATAL_ERROR "module ${name}: its public headers belong in include/${name}/")
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
    if(NOT sources)
        message(FATAL_ERROR "module ${name}: no sources under src/")
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name}
        PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
        PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    kivo_warnings(${name})
endfunction()
