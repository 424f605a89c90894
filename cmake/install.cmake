# The installable framework: `cmake --install` puts the public headers, the libraries and a
# CMake package (find_package(Kivo) gives Kivo::framework, Kivo::framework_main,
# Kivo::graphics, Kivo::input, Kivo::script, Kivo::platform and the backend
# Kivo::platform_sdl2) with a pkg-config file, kivo.pc, under the prefix. The sample and
# its pictures go into one folder of their own, which the program runs from.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(kivo_platform_libraries platform_base platform_bmp platform_text platform_gdi platform_wm
    platform_ddraw platform_joystick)
set(kivo_installed ${kivo_platform_libraries} platform platform_internals framework
    framework_main)
set(kivo_public_headers platform/include/platform framework/include/framework)
set(kivo_modules "")
foreach(module graphics input script)
    if(TARGET ${module})
        list(APPEND kivo_modules ${module})
        list(APPEND kivo_public_headers ${module}/include/${module})
    endif()
endforeach()
list(APPEND kivo_installed ${kivo_modules})

# Installed archives carry the project's name, so that they sit beside other libraries.
foreach(library ${kivo_platform_libraries} framework framework_main ${kivo_modules})
    set_target_properties(${library} PROPERTIES OUTPUT_NAME kivo_${library})
    target_include_directories(${library} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
endforeach()

install(TARGETS ${kivo_installed} platform_sdl2 EXPORT KivoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/kivo/objects)
foreach(folder ${kivo_public_headers})
    install(DIRECTORY ${folder} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
endforeach()

# The pkg-config modules behind the installed targets, as prefix and module name: the
# package looks each up again for its user. A new one in a link interface must be named
# here, or the package would name a target its user does not have.
set(kivo_pkg_modules FREETYPE freetype2 FONTCONFIG fontconfig SDL2 sdl2 X11 x11 XEXT xext)
set(kivo_known_pkg "")
set(kivo_pc_requires "")
set(kivo_config_pkg "")
while(kivo_pkg_modules)
    list(POP_FRONT kivo_pkg_modules prefix module)
    list(APPEND kivo_known_pkg PkgConfig::${prefix})
    string(APPEND kivo_pc_requires " ${module}")
    string(APPEND kivo_config_pkg
           "if(NOT TARGET PkgConfig::${prefix})\n"
           "    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})\n"
           "endif()\n")
endwhile()
foreach(target ${kivo_installed} platform_sdl2)
    get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link ${links})
        if(link MATCHES "^PkgConfig::" AND NOT link IN_LIST kivo_known_pkg)
            message(FATAL_ERROR "install: ${target} links ${link}; name its module in "
                                "kivo_pkg_modules (cmake/install.cmake)")
        endif()
    endforeach()
endforeach()

set(kivo_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Kivo)
install(EXPORT KivoTargets NAMESPACE Kivo:: DESTINATION ${kivo_cmake_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KivoConfig.cmake.in
                              ${CMAKE_CURRENT_BINARY_DIR}/KivoConfig.cmake
                              INSTALL_DESTINATION ${kivo_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/KivoConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/KivoConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/KivoConfigVersion.cmake
        DESTINATION ${kivo_cmake_dir})

# pkg-config has no object libraries: the backend is installed once more as an archive, which
# kivo.pc links whole, so that the core's calls into it are found whatever the order.
add_library(platform_sdl2_archive STATIC $<TARGET_OBJECTS:platform_sdl2>)
set_target_properties(platform_sdl2_archive PROPERTIES OUTPUT_NAME kivo_platform_sdl2)
install(TARGETS platform_sdl2_archive ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
set(kivo_pc_libraries "")
foreach(library framework_main ${kivo_modules} framework platform_ddraw platform_wm platform_gdi
                platform_joystick platform_text platform_bmp platform_base)
    string(APPEND kivo_pc_libraries " -lkivo_${library}")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/kivo.pc.in ${CMAKE_CURRENT_BINARY_DIR}/kivo.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/kivo.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The sample reads its pictures from its working directory: program and pictures share a
# folder, and bin/kivo-sample starts the program there.
if(TARGET sample_program)
    set(kivo_sample_dir ${CMAKE_INSTALL_LIBDIR}/kivo/sample)
    install(TARGETS sample_program RUNTIME DESTINATION ${kivo_sample_dir})
    install(FILES ${KIVO_SAMPLE_PICTURES_DIR}/s01.bmp ${KIVO_SAMPLE_PICTURES_DIR}/s02.bmp
                  ${KIVO_SAMPLE_PICTURES_DIR}/star2.bmp
            DESTINATION ${kivo_sample_dir})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/kivo-sample.in ${CMAKE_CURRENT_BINARY_DIR}/kivo-sample
                   @ONLY)
    install(PROGRAMS ${CMAKE_CURRENT_BINARY_DIR}/kivo-sample DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
