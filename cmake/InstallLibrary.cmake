# The library as its users find it: the header, the library, a CMake
# package exporting cubic::cubic, and a pkg-config file.
include(CMakePackageConfigHelpers)

install(TARGETS cubic_library EXPORT cubicTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/cubic/cubic.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/cubic)

set(cubic_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/cubic)
install(EXPORT cubicTargets NAMESPACE cubic:: FILE cubicTargets.cmake DESTINATION ${cubic_package_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/cubicConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/cubicConfig.cmake INSTALL_DESTINATION ${cubic_package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/cubicConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/cubicConfig.cmake ${PROJECT_BINARY_DIR}/cubicConfigVersion.cmake
        DESTINATION ${cubic_package_dir})

# pkg-config: the prefix from where the file lies, so that an install into
# any prefix (cmake --install --prefix) finds itself. A static library
# written in C++ needs the C++ runtime where a C program links it.
set(cubic_pc_libdir ${CMAKE_INSTALL_LIBDIR})
set(cubic_pc_includedir ${CMAKE_INSTALL_INCLUDEDIR})
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(cubic_pc_prefix "${CMAKE_INSTALL_PREFIX}")
else()
  file(RELATIVE_PATH cubic_pc_up /p/${CMAKE_INSTALL_LIBDIR}/pkgconfig /p)
  string(REGEX REPLACE "/$" "" cubic_pc_up "${cubic_pc_up}")
  set(cubic_pc_prefix "\${pcfiledir}/${cubic_pc_up}")
  set(cubic_pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(NOT IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(cubic_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
set(cubic_pc_runtime "")
if(NOT BUILD_SHARED_LIBS)
  foreach(runtime IN LISTS CMAKE_CXX_IMPLICIT_LINK_LIBRARIES)
    if(runtime MATCHES "^(stdc\\+\\+|c\\+\\+|c\\+\\+abi|m)$")
      string(APPEND cubic_pc_runtime " -l${runtime}")
    endif()
  endforeach()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/cubic.pc.in ${PROJECT_BINARY_DIR}/cubic.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/cubic.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
