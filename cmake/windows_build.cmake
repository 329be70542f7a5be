# What the Windows build does differently, included by the top CMakeLists.txt.

# sdl2.pc renames main to SDL_main (-Dmain=SDL_main, -lSDL2main) and makes every program a GUI one
# (-mwindows). Our programs have entry points of their own (a GUI Tarvelin.exe, console test
# programs), so SDL's is taken out of an imported pkg-config target and SDL_MAIN_HANDLED is set.
function(tarvelin_sdl_without_main target)
  get_target_property(options ${target} INTERFACE_COMPILE_OPTIONS)
  get_target_property(definitions ${target} INTERFACE_COMPILE_DEFINITIONS)
  get_target_property(libraries ${target} INTERFACE_LINK_LIBRARIES)
  get_target_property(link_options ${target} INTERFACE_LINK_OPTIONS)
  foreach(list options definitions libraries link_options)
    if(NOT ${list})
      set(${list} "")
    endif()
    list(FILTER ${list} EXCLUDE REGEX "^(-Dmain=SDL_main|main=SDL_main|-mwindows|-lSDL2main|.*libSDL2main\\.a)$")
  endforeach()
  list(APPEND definitions SDL_MAIN_HANDLED)
  set_target_properties(${target} PROPERTIES
    INTERFACE_COMPILE_OPTIONS "${options}"
    INTERFACE_COMPILE_DEFINITIONS "${definitions}"
    INTERFACE_LINK_LIBRARIES "${libraries}"
    INTERFACE_LINK_OPTIONS "${link_options}")
endfunction()

# Tarvelin.exe loads at a random address (with its relocations kept), with a 64-bit address space
# to choose from, and its data never runs as code: ASLR and DEP as Windows applies them.
add_link_options(-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)

# mingw-w64 declares localtime_r and the other POSIX *_r functions only when asked to.
add_compile_definitions(_POSIX_THREAD_SAFE_FUNCTIONS=200112L)
