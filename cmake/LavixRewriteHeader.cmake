# Copies one public header into the include tree, its own includes of the
# library's headers ("core/errors.h", or relative to the header) rewritten as
# <lavix/...>, so that a consumer needs only <prefix>/include on its path.
# Run as: cmake -DSOURCE_ROOT=... -DHEADER=<path under src> -DOUTPUT=... -P LavixRewriteHeader.cmake
file(READ "${SOURCE_ROOT}/${HEADER}" text)
get_filename_component(header_dir "${HEADER}" DIRECTORY)
string(REGEX MATCHALL "#[ \t]*include[ \t]*\"[^\"]+\"" includes "${text}")
list(REMOVE_DUPLICATES includes)
foreach(directive IN LISTS includes)
  string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([^\"]+)\"$" "\\1" path "${directive}")
  if(header_dir AND EXISTS "${SOURCE_ROOT}/${header_dir}/${path}")
    set(resolved "${header_dir}/${path}")
  elseif(EXISTS "${SOURCE_ROOT}/${path}")
    set(resolved "${path}")
  else()
    message(FATAL_ERROR "${HEADER}: cannot resolve #include \"${path}\"")
  endif()
  cmake_path(NORMAL_PATH resolved)
  string(REPLACE "${directive}" "#include <lavix/${resolved}>" text "${text}")
endforeach()
file(WRITE "${OUTPUT}.tmp" "${text}")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
