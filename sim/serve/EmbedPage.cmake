# Writes OUTPUT, a C++ source that holds every file of PAGE_DIR as bytes,
# for sim/serve/PageFiles.h. Run with cmake -P at build time.
file(GLOB files RELATIVE ${PAGE_DIR} ${PAGE_DIR}/*)
list(SORT files)
set(arrays "")
set(entries "")
set(index 0)
foreach(name ${files})
  file(READ ${PAGE_DIR}/${name} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char file${index}[] = {${bytes}0};\n")
  string(APPEND entries "    {\"${name}\", std::string_view(reinterpret_cast<const char*>(file${index}), sizeof file${index} - 1)},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE ${OUTPUT}
"// Generated from sim/serve/page by EmbedPage.cmake: edit the page's files.
#include \"sim/serve/PageFiles.h\"

namespace sim::serve {

namespace {
${arrays}
const PageFile files[] = {
${entries}};
} // namespace

std::span<const PageFile> pageFiles() { return files; }

} // namespace sim::serve
")
