# Installs the Python module into a fresh prefix with cmake --install and
# solves (x-1)(x-2)(x-3) with the installed module, found under the prefix.
# Takes BUILD_DIR, PREFIX, SITE (the module's directory under the prefix) and
# PYTHON.

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --component python
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install --component python failed: ${status}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/solve_one.cmake)
solve_one("${PYTHON}" "${PREFIX}/${SITE}" "${PREFIX}/${SITE}")
