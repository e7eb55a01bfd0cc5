# Installs the build into a fresh prefix, runs the installed program, and
# renders the installed manual page without a warning.
# Takes BUILD_DIR, PREFIX, and MAN and GROFF (empty where not installed).

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0 OR NOT err STREQUAL "")
    message(FATAL_ERROR "${what}: exit status ${status}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

run("the installed program" "${PREFIX}/bin/cubic" 1 -6 11 -6)
if(NOT out STREQUAL "X1= 1\nX2= 3 + 0i\nX3= 2 + 0i\n")
  message(FATAL_ERROR "the installed program printed:\n${out}")
endif()

set(page "${PREFIX}/share/man/man1/cubic.1")
if(NOT EXISTS "${page}")
  message(FATAL_ERROR "no manual page at ${page}")
endif()
if(MAN AND GROFF)
  run("groff" "${GROFF}" -ww -z -man "${page}")
  run("man" ${CMAKE_COMMAND} -E env MANPAGER=cat MANWIDTH=80 "${MAN}" --warnings=w -l "${page}")
  foreach(section NAME SYNOPSIS DESCRIPTION OPTIONS "BATCH MODE" INPUT OUTPUT "EXIT STATUS" ACCURACY EXAMPLES)
    if(NOT out MATCHES "\n${section}\n")
      message(FATAL_ERROR "man -l shows no ${section} section:\n${out}")
    endif()
  endforeach()
endif()
