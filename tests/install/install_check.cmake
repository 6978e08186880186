# Installs the build into PREFIX and checks what a user gets there: the
# program (it runs and names its version), the manual page (groff formats it
# with every warning on and says nothing) and the README.
# Run as `cmake -DBUILD_DIR=... -DPREFIX=... -DVERSION=... -DGROFF=... -P install_check.cmake`.
cmake_minimum_required(VERSION 3.20)

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${output}")
endif()

foreach(file bin/kelvor share/doc/kelvor/README.md)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

# The manual page, compressed where gzip was there to do it.
set(man_page "${PREFIX}/share/man/man1/kelvor.1")
if(EXISTS "${man_page}.gz")
  execute_process(COMMAND gzip -dc "${man_page}.gz" OUTPUT_FILE "${PREFIX}/kelvor.1"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "kelvor.1.gz does not uncompress (${status})")
  endif()
  set(man_page "${PREFIX}/kelvor.1")
elseif(NOT EXISTS "${man_page}")
  message(FATAL_ERROR "not installed: share/man/man1/kelvor.1 or kelvor.1.gz")
endif()

execute_process(COMMAND "${PREFIX}/bin/kelvor" --version
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT output MATCHES "${VERSION}")
  message(FATAL_ERROR "bin/kelvor --version gave status ${status}, output '${output}' ${errors}")
endif()

if(NOT GROFF)
  message(FATAL_ERROR "groff not found: the manual page cannot be checked")
endif()
execute_process(COMMAND "${GROFF}" -man -ww -z "${man_page}"
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT errors STREQUAL "")
  message(FATAL_ERROR "groff -man -ww on kelvor.1 (status ${status}):\n${errors}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
