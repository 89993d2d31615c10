# Every module of the library is a static library linked with the modules it
# depends on, so that a test or a fuzz target links the one module it
# exercises and gets the rest transitively. The shared library is assembled
# from the same objects (src/CMakeLists.txt), so nothing is compiled twice.
#
# src/modules.txt is the one table of modules, their folders and their
# dependencies: the build reads it here, scripts/check-includes.sh holds
# every #include to it, and docs/ARCHITECTURE.md shows it.

set(LAVIX_SOURCE_ROOT ${PROJECT_SOURCE_DIR}/src)
set(LAVIX_MODULE_TABLE ${LAVIX_SOURCE_ROOT}/modules.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LAVIX_MODULE_TABLE})
set_property(GLOBAL PROPERTY LAVIX_MODULES "")

# lavix_module(<name> DIRS <dir under src>... [DEPENDS <module>...])
function(lavix_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPENDS" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS M_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${LAVIX_SOURCE_ROOT}/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  set(target lavix_${name})
  if(sources)
    add_library(${target} STATIC ${sources})
    set(scope PUBLIC)
    target_compile_definitions(${target} PRIVATE LAVIX_BUILDING LAVIX_VERSION="${PROJECT_VERSION}")
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} $<BUILD_INTERFACE:${LAVIX_SOURCE_ROOT}>)
  foreach(dep IN LISTS M_DEPENDS)
    if(NOT TARGET lavix_${dep})
      message(FATAL_ERROR "${LAVIX_MODULE_TABLE}: ${name} depends on ${dep}, which is not listed above it")
    endif()
    target_link_libraries(${target} ${scope} lavix_${dep})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY LAVIX_MODULES ${name})
endfunction()

# One module a line: "name | folders | dependencies", a module after those
# it depends on; "#" starts a comment.
function(lavix_modules_from_table)
  file(STRINGS ${LAVIX_MODULE_TABLE} lines)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    string(REPLACE "|" ";" fields "${line}")
    list(LENGTH fields count)
    if(NOT count EQUAL 3)
      message(FATAL_ERROR "${LAVIX_MODULE_TABLE}: not \"name | folders | dependencies\": ${line}")
    endif()
    list(GET fields 0 name)
    list(GET fields 1 dirs)
    list(GET fields 2 deps)
    string(STRIP "${name}" name)
    separate_arguments(dirs UNIX_COMMAND "${dirs}")
    separate_arguments(deps UNIX_COMMAND "${deps}")
    lavix_module(${name} DIRS ${dirs} DEPENDS ${deps})
  endforeach()
endfunction()
