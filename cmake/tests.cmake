find_package(GTest REQUIRED)
include(GoogleTest)

# Death tests fork; the threadsafe style re-executes the binary, which is what
# the sanitizers and the platform's threads need.
set(KIVO_TEST_ENVIRONMENT
    "GTEST_DEATH_TEST_STYLE=threadsafe"
    "ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1")

# kivo_discovered_test_properties(target name value...): gives every test that
# gtest_discover_tests finds in `target` these properties, and the test environment.
# They are set by a file ctest reads after the discovered tests, since the PROPERTIES
# of gtest_discover_tests flatten a list value such as ENVIRONMENT into separate words:
# only its first entry would be kept, and the rest taken for property names.
function(kivo_discovered_test_properties target)
    set(properties "ENVIRONMENT [==[${KIVO_TEST_ENVIRONMENT}]==]")
    foreach(word ${ARGN})
        string(APPEND properties " [==[${word}]==]")
    endforeach()
    set(file "${CMAKE_CURRENT_BINARY_DIR}/${target}_properties.cmake")
    file(WRITE "${file}"
         "if(${target}_TESTS)\n"
         "    set_tests_properties(\${${target}_TESTS} PROPERTIES ${properties})\n"
         "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${file}")
endfunction()

# kivo_add_tests(prefix LIBS lib... [TIMEOUT seconds] [SERIAL file...]): one executable
# per *_test.cpp file of the calling directory; every test case runs in a process of its
# own, since the framework's process-wide state is once per process. The tests of the
# files named in SERIAL (without .cpp) run while no other test runs: they measure real
# time, such as a display's rate, which tests busy beside them would slow down.
function(kivo_add_tests prefix)
    cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS;SERIAL" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 30)
    endif()
    # The time limit guards against a test that hangs. Under the sanitizers a test runs
    # up to ten times slower, more on a busy machine, so the limit grows with it.
    if(KIVO_SANITIZE)
        math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * 4")
    endif()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
    foreach(source ${sources})
        get_filename_component(name ${source} NAME_WE)
        set(target ${prefix}_${name})
        add_executable(${target} ${source})
        target_link_libraries(${target} PRIVATE ${ARG_LIBS} platform_internals test_support GTest::gtest
                              GTest::gmock GTest::gtest_main)
        kivo_warnings(${target})
        gtest_discover_tests(${target}
            TEST_PREFIX "${prefix}."
            DISCOVERY_TIMEOUT 60)
        set(serial OFF)
        if(name IN_LIST ARG_SERIAL)
            set(serial ON)
        endif()
        kivo_discovered_test_properties(${target} TIMEOUT ${ARG_TIMEOUT} RUN_SERIAL ${serial})
    endforeach()
endfunction()
