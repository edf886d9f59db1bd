# The web build (emscripten): the program as a page in build-web/site/, and the tests and the trace
# under node. Included by the top level when the toolchain is emscripten's (scripts/web.sh).

# The program ends by throwing (ProgramEnded, unwound to main), and emscripten leaves exceptions
# out unless asked. JavaScript-based exceptions: wasm exceptions with Asyncify crash binaryen 108's
# optimiser.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)
# Every program, the page and those run under node, with the file system as it must behave.
add_link_options("SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/fs_fixes.js")

# Emscripten's linker runs its JavaScript tools under node, which finds Debian's packages of them
# only through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Programs run under node (the tests, the trace). Node 18 and later have a fetch of their own,
# which emscripten 3.1.6's loader then takes for loading the .wasm from a file path, and fails.
find_program(RL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${RL_NODE};--no-experimental-fetch")

# Neither the window (SDL2), the sanitizers nor a static link exist here.
set(RL_WINDOW OFF)
set(RL_STATIC OFF)
if(RL_SANITIZE)
  message(STATUS "RL_SANITIZE: the sanitizers are not built for the web; skipped")
  set(RL_SANITIZE OFF)
endif()
