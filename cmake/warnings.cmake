# Warnings are set per target so that third-party code is not held to them.
# kivo_warnings(target [STRICT]): STRICT adds the conversion and cast warnings.
function(kivo_warnings target)
    cmake_parse_arguments(ARG "STRICT" "" "" ${ARGN})
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
                           -Woverloaded-virtual)
    if(ARG_STRICT)
        target_compile_options(${target} PRIVATE -Wconversion -Wold-style-cast)
    endif()
    if(KIVO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
