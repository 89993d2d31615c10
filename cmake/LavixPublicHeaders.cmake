# The public headers (src/public_headers.txt) as a consumer sees them: copied
# into <build>/include/lavix/ with their includes of each other written as
# <lavix/...> (cmake/LavixRewriteHeader.cmake), beside the umbrella header
# include/lavix/lavix.h. That tree is what `cmake --install` ships, so the
# installed package puts only <prefix>/include on a consumer's path.

set(LAVIX_PUBLIC_HEADER_LIST ${LAVIX_SOURCE_ROOT}/public_headers.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${LAVIX_PUBLIC_HEADER_LIST})
set(LAVIX_PUBLIC_INCLUDE_ROOT ${PROJECT_BINARY_DIR}/include)

file(STRINGS ${LAVIX_PUBLIC_HEADER_LIST} lavix_public_lines)
set(lavix_public_outputs "")
foreach(line IN LISTS lavix_public_lines)
  string(REGEX REPLACE "#.*" "" header "${line}")
  string(STRIP "${header}" header)
  if(header STREQUAL "")
    continue()
  endif()
  if(NOT EXISTS ${LAVIX_SOURCE_ROOT}/${header})
    message(FATAL_ERROR "${LAVIX_PUBLIC_HEADER_LIST}: ${header} does not exist")
  endif()
  set(output ${LAVIX_PUBLIC_INCLUDE_ROOT}/lavix/${header})
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_ROOT=${LAVIX_SOURCE_ROOT} -DHEADER=${header} -DOUTPUT=${output}
            -P ${PROJECT_SOURCE_DIR}/cmake/LavixRewriteHeader.cmake
    DEPENDS ${LAVIX_SOURCE_ROOT}/${header} ${PROJECT_SOURCE_DIR}/cmake/LavixRewriteHeader.cmake
    COMMENT "Public header lavix/${header}" VERBATIM)
  list(APPEND lavix_public_outputs ${output})
endforeach()

set(umbrella ${LAVIX_PUBLIC_INCLUDE_ROOT}/lavix/lavix.h)
add_custom_command(OUTPUT ${umbrella}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/include/lavix/lavix.h ${umbrella}
  DEPENDS ${PROJECT_SOURCE_DIR}/include/lavix/lavix.h VERBATIM)
list(APPEND lavix_public_outputs ${umbrella})

add_custom_target(lavix_public_headers ALL DEPENDS ${lavix_public_outputs})
add_dependencies(lavix lavix_public_headers)
