# Warnings are set per target so that third-party code is not held to them. Conversions
# and C-style casts are warnings like the others: every narrowing is written out.
# kivo_warnings(target)
function(kivo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
                           -Woverloaded-virtual -Wconversion -Wold-style-cast)
    if(KIVO_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()
