# Warnings are set per target so that third-party code is not held to them. Conversions
# and C-style casts are warnings like the others: every narrowing is written out.
# kivo_warnings(target)
function(kivo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
                           -Woverloaded-virtual -Wconversion -Wold-style-cast)
    # Clang's -Wconversion also warns of every signed/unsigned mix, which GCC's (the
    # build's own) leaves out; the fuzz preset, built with clang, keeps GCC's set.
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        target_compile_options(${target} PRIVATE -Wno-sign-conversion)
    endif()
    if(KIVO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
