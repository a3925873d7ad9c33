# Writes a C++ source that holds files as they are, for the browser server:
#   cmake -DOUTPUT=FILE.cpp -DENTRIES="PATH|TYPE|CACHING|FILE;..." -P embed_files.cmake
# Each entry is the path the file is served at, its kind (html, script, png,
# font or text), kKeep or kRevalidate, and the file to read.
set(type_html "text/html; charset=utf-8")
set(type_script "text/javascript; charset=utf-8")
set(type_png "image/png")
set(type_font "font/ttf")
set(type_text "text/plain; charset=utf-8")
set(arrays "")
set(table "")
set(index 0)
foreach(entry IN LISTS ENTRIES)
  string(REPLACE "|" ";" fields "${entry}")
  list(GET fields 0 path)
  list(GET fields 1 kind)
  set(type "${type_${kind}}")
  if(NOT type)
    message(FATAL_ERROR "embed_files: no content type for the kind ${kind}")
  endif()
  list(GET fields 2 caching)
  list(GET fields 3 file)
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND arrays "constexpr char kFile${index}[] = {${bytes}'\\0'};\n")
  string(APPEND table "    {\"${path}\", \"${type}\", Caching::${caching}, std::string_view(kFile${index}, ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by cmake/embed_files.cmake at build time; not to be edited.
#include \"web/page_files.h\"

namespace mfi {
namespace {

${arrays}
constexpr EmbeddedFile kFiles[] = {
${table}};

}  // namespace

std::span<const EmbeddedFile> PageFiles() { return kFiles; }

}  // namespace mfi
")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
