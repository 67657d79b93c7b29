# morvane_module(<name> SOURCES <files...> DEPENDS <targets...>)
# Defines the static library morvane_<name> with the alias morvane::<name>.
# Sources include headers by their path below src/ ("model/tex.hpp").
function(morvane_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(morvane_${name} STATIC ${M_SOURCES})
  add_library(morvane::${name} ALIAS morvane_${name})
  # Every module's objects go into the one library that users link.
  set_property(GLOBAL APPEND PROPERTY MORVANE_MODULE_TARGETS morvane_${name})
  target_include_directories(morvane_${name} PUBLIC
    ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/include)
  target_link_libraries(morvane_${name} PUBLIC ${M_DEPENDS} PRIVATE morvane_warnings)
  # Under link-time optimisation GCC's objects hold only its intermediate code;
  # with the machine code kept as well, the installed library also links with
  # another compiler, or without this GCC's plugin.
  if(CMAKE_INTERPROCEDURAL_OPTIMIZATION AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(morvane_${name} PRIVATE -ffat-lto-objects)
  endif()
endfunction()
