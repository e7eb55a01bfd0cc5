# Builds and runs one of the library's consumers in tests/consumers as its
# users would: against a fresh install (cxx: find_package; c: pkg-config),
# or with the library's sources added as a subdirectory.
# Takes KIND (cxx, c or subdirectory), BUILD_DIR, SOURCE_DIR, WORK_DIR,
# GENERATOR, CXX_COMPILER and PKG_CONFIG.

include(${CMAKE_CURRENT_LIST_DIR}/../support/run_step.cmake)

file(REMOVE_RECURSE "${WORK_DIR}")
set(prefix "${WORK_DIR}/prefix")
set(consumer_build "${WORK_DIR}/build")
set(configure "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/consumers/${KIND}" -B "${consumer_build}" -G "${GENERATOR}")

if(KIND STREQUAL "subdirectory")
  # No build type given: the library's project must not choose one.
  run("configuring the consumer" ${configure} "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}"
      "-DCUBIC_SOURCE_DIR=${SOURCE_DIR}")
else()
  run("cmake --install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")
  if(KIND STREQUAL "cxx")
    run("configuring the consumer" ${configure} "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DCMAKE_BUILD_TYPE=Release
        "-DCMAKE_PREFIX_PATH=${prefix}")
  else()
    file(GLOB_RECURSE pc_files "${prefix}/*/cubic.pc")
    if(NOT pc_files)
      message(FATAL_ERROR "no cubic.pc installed under ${prefix}")
    endif()
    list(GET pc_files 0 pc_file)
    get_filename_component(pc_dir "${pc_file}" DIRECTORY)
    run("configuring the consumer" "${CMAKE_COMMAND}" -E env "PKG_CONFIG_PATH=${pc_dir}" ${configure}
        -DCMAKE_BUILD_TYPE=Release "-DPKG_CONFIG_EXECUTABLE=${PKG_CONFIG}")
  endif()
endif()
run("building the consumer" "${CMAKE_COMMAND}" --build "${consumer_build}" -j 2)
run("the consumer" "${consumer_build}/consumer")
message(STATUS "${out}")
