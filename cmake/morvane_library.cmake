# The library users link: morvane::morvane, one static library made of the
# objects of every module that morvane_module defined, whose interface is the public
# header alone (include/morvane/morvane.hpp). The modules' own headers below
# src/ stay inside the project. The target is morvane_library, as the
# program's target takes the name of its file; the library's file
# (libmorvane.a) and its exported name keep "morvane".
add_library(morvane_library STATIC)
add_library(morvane::morvane ALIAS morvane_library)
set_target_properties(morvane_library PROPERTIES OUTPUT_NAME morvane EXPORT_NAME morvane)
get_property(module_targets GLOBAL PROPERTY MORVANE_MODULE_TARGETS)
foreach(module_target ${module_targets})
  target_sources(morvane_library PRIVATE $<TARGET_OBJECTS:${module_target}>)
endforeach()
include(GNUInstallDirs)
target_include_directories(morvane_library INTERFACE
  $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include> $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
# The public header needs C++17; the library itself is built as C++20.
target_compile_features(morvane_library INTERFACE cxx_std_17)
find_package(Threads REQUIRED)
target_link_libraries(morvane_library PUBLIC Threads::Threads)
