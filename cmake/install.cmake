# Installing pixaro: the static libraries, the public headers (pixaro.h, testing.h), a
# CMake package (pixaroConfig.cmake with pixaro::pixaro) and a pkg-config file, all
# relocatable.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(PIXARO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/pixaro)

install(TARGETS pixaro pixaro_platform EXPORT pixaroTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/pixaro/include/pixaro/pixaro.h
              ${PROJECT_SOURCE_DIR}/pixaro/include/pixaro/testing.h
              ${PIXARO_COLOURS_HEADER}
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pixaro)
install(EXPORT pixaroTargets NAMESPACE pixaro:: DESTINATION ${PIXARO_CMAKE_DIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/pixaroConfig.cmake.in
  ${PROJECT_BINARY_DIR}/pixaroConfig.cmake INSTALL_DESTINATION ${PIXARO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/pixaroConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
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
set(PIXARO_PC_DL "")
if(CMAKE_DL_LIBS)
  set(PIXARO_PC_DL "-l${CMAKE_DL_LIBS}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/pixaro.pc.in ${PROJECT_BINARY_DIR}/pixaro.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/pixaro.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
