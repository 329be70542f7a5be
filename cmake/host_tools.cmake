# The generators as targets of the main build. They must run on the build machine: a cross build
# builds them as a project of their own with the build machine's compiler and imports them.
# TARVELIN_HOST_TOOLS names what a custom command running one must depend on besides the tool.
if(CMAKE_CROSSCOMPILING)
  include(ExternalProject)
  # Not host_tools/: that folder's cache, in build folders older than cmake/host_tools/, names
  # the project's old place, and CMake refuses to configure it again from another.
  set(host_tools_dir ${CMAKE_BINARY_DIR}/host_generators)
  ExternalProject_Add(host_tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}/cmake/host_tools
    BINARY_DIR ${host_tools_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER}
               -DCMAKE_COMPILE_WARNING_AS_ERROR=${CMAKE_COMPILE_WARNING_AS_ERROR}
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${host_tools_dir}/unifont_glyphs ${host_tools_dir}/cp949_tables ${host_tools_dir}/windows_icon
                     ${host_tools_dir}/installer_bitmap)
  foreach(tool unifont_glyphs cp949_tables windows_icon installer_bitmap)
    add_executable(${tool} IMPORTED GLOBAL)
    set_target_properties(${tool} PROPERTIES IMPORTED_LOCATION ${host_tools_dir}/${tool})
  endforeach()
  set(TARVELIN_HOST_TOOLS host_tools)
else()
  add_subdirectory(${PROJECT_SOURCE_DIR}/cmake/host_tools)
  set(TARVELIN_HOST_TOOLS "")
endif()
