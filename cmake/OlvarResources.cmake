# olvar_generated_source(<target> <file> <text>): <file> holds <text>
# (rewritten only when it changed) and is compiled into <target> on its own.
function(olvar_generated_source target out body)
  if(EXISTS ${out})
    file(READ ${out} old)
  endif()
  if(NOT "${old}" STREQUAL "${body}")
    file(WRITE ${out} "${body}")
  endif()
  target_sources(${target} PRIVATE ${out})
  set_source_files_properties(${out} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# olvar_resources(<target> <dir> <function> [<type>]): every PNG of <dir>
# becomes a resource named after the file (without ".png") in a table that
# <function>(size_t& ACount) returns; the table is compiled into <target>.
# The type is RT_BITMAP unless given (RT_RCDATA for raw picture bytes).
# The generated source is rewritten when a picture changes.
function(olvar_resources target dir func)
  set(type RT_BITMAP)
  if(ARGC GREATER 3)
    set(type ${ARGV3})
  endif()
  file(GLOB pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.png ${CMAKE_SOURCE_DIR}/${dir}/*.jpg)
  list(SORT pictures)
  # The pictures are read here, at configure time: a picture changed in
  # place must configure the tree again, or the build keeps the old bytes.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${pictures})
  set(out ${CMAKE_BINARY_DIR}/resources/${func}.cpp)
  set(body "// Generated from ${dir} by cmake/OlvarResources.cmake.\n#include \"ZvResources.h\"\n\nnamespace {\n")
  set(entries "")
  set(i 0)
  foreach(p ${pictures})
    get_filename_component(name ${p} NAME_WE)
    file(READ ${p} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(LENGTH "${hex}" n)
    math(EXPR n "${n} / 2")
    string(APPEND body "const uint8_t k${func}${i}[] = {${bytes}};\n")
    string(APPEND entries "    {${type}, u\"${name}\", k${func}${i}, ${n}},\n")
    math(EXPR i "${i} + 1")
  endforeach()
  string(APPEND body "const TZvResource k${func}[] = {\n${entries}};\n}  // namespace\n\n")
  string(APPEND body "const TZvResource* ${func}(size_t& ACount) {\n  ACount = sizeof k${func} / sizeof k${func}[0];\n  return k${func};\n}\n")
  olvar_generated_source(${target} ${out} "${body}")
endfunction()

# olvar_text_resource(<target> <file> <function>): the text of <file>
# (UTF-8) becomes what <function>() returns, compiled into <target>.
function(olvar_text_resource target file func)
  set(out ${CMAKE_BINARY_DIR}/resources/${func}.cpp)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${file})
  file(READ ${CMAKE_SOURCE_DIR}/${file} text)
  set(body "// Generated from ${file} by cmake/OlvarResources.cmake.\n#include <string_view>\n\n")
  string(APPEND body "std::string_view ${func}() {\n  return R\"olvar_text(${text})olvar_text\";\n}\n")
  olvar_generated_source(${target} ${out} "${body}")
endfunction()
