# Writes HEADER and SOURCE declaring and defining zev::layouts::<Name> for each file of LAYOUTS
# (windows/<Name>.layout), its text as a raw string. Run by zev_window_layouts.
string(REPLACE "|" ";" LAYOUTS "${LAYOUTS}")
set(declarations "")
set(definitions "")
foreach(layout IN LISTS LAYOUTS)
  get_filename_component(name "${layout}" NAME_WE)
  file(READ "${layout}" text)
  string(FIND "${text}" ")zevlayout\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${layout} holds the text that ends its raw string")
  endif()
  string(APPEND declarations "extern const std::string_view ${name};\n")
  string(APPEND definitions "constexpr std::string_view ${name} = R\"zevlayout(${text})zevlayout\";\n")
endforeach()
set(header_text "#pragma once
// Generated from ${FOLDER}/windows/*.layout; edit the layouts, not this file.

#include <string_view>

namespace zev::layouts {
${declarations}}  // namespace zev::layouts
")
set(source_text "// Generated from ${FOLDER}/windows/*.layout; edit the layouts, not this file.
#include \"${FOLDER}/window_layouts.h\"

namespace zev::layouts {
${definitions}}  // namespace zev::layouts
")
# Rewritten only when the text changes, so a build after no change compiles nothing.
foreach(pair "HEADER;header_text" "SOURCE;source_text")
  list(GET pair 0 file_var)
  list(GET pair 1 text_var)
  set(path "${${file_var}}")
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(NOT old STREQUAL "${${text_var}}")
    file(WRITE "${path}" "${${text_var}}")
  endif()
endforeach()
