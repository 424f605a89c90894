# Installs the build in BUILD_DIR into PREFIX, then builds the example in EXAMPLE_SOURCE
# against PREFIX only: with its CMake project into EXAMPLE_BUILD, and with the compiler
# CXX and the flags pkg-config gives for kivo.
foreach(variable BUILD_DIR PREFIX EXAMPLE_SOURCE EXAMPLE_BUILD GENERATOR CXX)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "install_and_build.cmake needs -D ${variable}=...")
    endif()
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        string(JOIN " " command ${ARGN})
        message(FATAL_ERROR "failed (${result}): ${command}")
    endif()
endfunction()

file(REMOVE_RECURSE ${PREFIX} ${EXAMPLE_BUILD})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
# Only the installed folder is named, so the build tree cannot stand in for the package.
run(${CMAKE_COMMAND} -S ${EXAMPLE_SOURCE} -B ${EXAMPLE_BUILD} -G ${GENERATOR}
    -D CMAKE_BUILD_TYPE=Release -D CMAKE_PREFIX_PATH=${PREFIX} -D CMAKE_FIND_USE_PACKAGE_REGISTRY=OFF)
run(${CMAKE_COMMAND} --build ${EXAMPLE_BUILD})

set(ENV{PKG_CONFIG_PATH} ${PREFIX}/lib/pkgconfig)
execute_process(COMMAND pkg-config --cflags --libs kivo OUTPUT_VARIABLE flags
                RESULT_VARIABLE result OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "pkg-config does not know the installed kivo")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX} ${EXAMPLE_SOURCE}/moving_sprite.cpp -o ${EXAMPLE_BUILD}/moving_sprite_pc ${flags})
