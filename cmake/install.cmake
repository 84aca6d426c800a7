# Installing pixaro: the library (static: libpixaro.a with libpixaro_platform.a; shared:
# libpixaro.so with its soname links), the public headers (pixaro.h, version.h, colours.h,
# testing.h), a CMake package (pixaroConfig.cmake with pixaro::pixaro, and its version
# file) and a pkg-config file, all relocatable.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PIXARO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/pixaro)

set(pixaro_installed_targets pixaro)
if(NOT BUILD_SHARED_LIBS)
  list(APPEND pixaro_installed_targets pixaro_platform)  # the static library links to it
endif()
install(TARGETS ${pixaro_installed_targets} EXPORT pixaroTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/pixaro/include/pixaro/pixaro.h
              ${PROJECT_SOURCE_DIR}/pixaro/include/pixaro/testing.h
              ${PIXARO_COLOURS_HEADER}
              ${PIXARO_VERSION_HEADER}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pixaro)
install(EXPORT pixaroTargets NAMESPACE pixaro:: DESTINATION ${PIXARO_CMAKE_DIR})

# The package finds the system libraries only for the static kind, whose users link them.
set(PIXARO_SHARED ${BUILD_SHARED_LIBS})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/pixaroConfig.cmake.in
  ${PROJECT_BINARY_DIR}/pixaroConfig.cmake INSTALL_DESTINATION ${PIXARO_CMAKE_DIR})
# A program written for 1.x builds against any later 1.y; another major version is refused.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pixaroConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/pixaroConfig.cmake
              ${PROJECT_BINARY_DIR}/pixaroConfigVersion.cmake
  DESTINATION ${PIXARO_CMAKE_DIR})

# The prefix as seen from the installed .pc file, so the package can be moved.
set(PIXARO_PC_PREFIX "\${pcfiledir}")
string(REPLACE "/" ";" pc_dir_parts "${CMAKE_INSTALL_LIBDIR}/pkgconfig")
foreach(part ${pc_dir_parts})
  string(APPEND PIXARO_PC_PREFIX "/..")
endforeach()
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(PIXARO_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
endif()
# What a program links: everything for the static kind; the shared library alone
# otherwise, its own dependencies then being only for `pkg-config --static`.
set(PIXARO_PC_SYSTEM_MODULES "sdl2 freetype2 fontconfig zlib")
set(PIXARO_PC_SYSTEM_LIBS "-pthread")
if(CMAKE_DL_LIBS)
  string(APPEND PIXARO_PC_SYSTEM_LIBS " -l${CMAKE_DL_LIBS}")
endif()
if(BUILD_SHARED_LIBS)
  set(PIXARO_PC_LIBS "-lpixaro")
  set(PIXARO_PC_REQUIRES "Requires.private: ${PIXARO_PC_SYSTEM_MODULES}")
  set(PIXARO_PC_LIBS_PRIVATE "Libs.private: ${PIXARO_PC_SYSTEM_LIBS}")
else()
  set(PIXARO_PC_LIBS "-lpixaro -lpixaro_platform ${PIXARO_PC_SYSTEM_LIBS}")
  set(PIXARO_PC_REQUIRES "Requires: ${PIXARO_PC_SYSTEM_MODULES}")
  set(PIXARO_PC_LIBS_PRIVATE "")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/pixaro.pc.in ${PROJECT_BINARY_DIR}/pixaro.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pixaro.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
