# Fails when a source file includes a header of a layer above its own, when
# the terminal and the DOS layer include each other or the platform core
# either, or when code outside src/platform reaches for the terminal or POSIX
# directly.
# Run as `cmake -DSOURCE_DIR=<repo> -P check_layers.cmake`.
cmake_minimum_required(VERSION 3.20)

# The folders each layer may include from, its own among them.
set(allowed_platform platform)
set(allowed_console platform console)
set(allowed_files platform console files)
set(allowed_program platform console files program)
set(allowed_config platform console files program config)
set(allowed_chooser platform console files program chooser)
set(allowed_conference platform console files program chooser conference)
set(allowed_shell platform console files program config chooser conference shell)
set(layers platform console files program config chooser conference shell)

# Host headers only the platform layer may use.
set(host_headers "curses\\.h|ncursesw?/|term\\.h|unistd\\.h|fcntl\\.h|dirent\\.h|signal\\.h|termios\\.h|poll\\.h|langinfo\\.h|pthread\\.h|sys/|filesystem")

# Inside the platform, the terminal and the DOS layer stand side by side on
# the platform core: each may include the core and itself, the core neither.
set(allowed_platform_core "")
set(allowed_platform_terminal terminal)
set(allowed_platform_dos dos)

# The sub-layer of the platform that `source` (a path below src/platform/)
# belongs to: terminal, dos or core.
function(platform_part_of source out)
  if(source MATCHES "^src/platform/(terminal|dos)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} core PARENT_SCOPE)
  endif()
endfunction()

set(problems "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/src/${layer}/*.cpp" "${SOURCE_DIR}/src/${layer}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${source}")
    foreach(line IN LISTS includes)
      if(line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/")
        set(target "${CMAKE_MATCH_1}")
        if(NOT target IN_LIST allowed_${layer})
          list(APPEND problems "${shown}: ${layer} includes ${target} (${line})")
        endif()
        if(layer STREQUAL "platform" AND line MATCHES "\"platform/(terminal|dos)/")
          set(part "${CMAKE_MATCH_1}")
          platform_part_of("${shown}" own)
          if(NOT part IN_LIST allowed_platform_${own})
            list(APPEND problems "${shown}: platform ${own} includes platform ${part} (${line})")
          endif()
        endif()
      elseif(NOT layer STREQUAL "platform" AND line MATCHES "<(${host_headers})")
        list(APPEND problems "${shown}: host header outside the platform (${line})")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
