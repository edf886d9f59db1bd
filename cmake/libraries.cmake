# Each library is one folder of src/ and sees only its own headers and those of the libraries it
# links. Its include directory holds a single link, named as the folder, to the folder itself:
# "session/program.h" resolves for rl_session and for whoever links it, and for nobody else, so a
# lower library that includes a higher one's header does not compile.
function(rl_headers target)
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  set(root ${CMAKE_BINARY_DIR}/include/${folder})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${root})
  set_property(GLOBAL APPEND PROPERTY rl_libraries ${target})
  set_property(TARGET ${target} PROPERTY rl_folder ${folder})
endfunction()

# The folders each library may include from: its own and those of every library it links, near
# or far. Written at configure time for the test that reads every #include (tools/layers.cmake),
# which also sees the lines a platform's build leaves out.
function(rl_write_layers file)
  get_property(libraries GLOBAL PROPERTY rl_libraries)
  set(lines "")
  foreach(library IN LISTS libraries)
    set(seen ${library})
    set(queue ${library})
    while(queue)
      list(POP_FRONT queue current)
      get_target_property(links ${current} LINK_LIBRARIES)
      foreach(link IN LISTS links)
        if(TARGET ${link} AND link IN_LIST libraries AND NOT link IN_LIST seen)
          list(APPEND seen ${link})
          list(APPEND queue ${link})
        endif()
      endforeach()
    endwhile()
    set(folders "")
    foreach(reached IN LISTS seen)
      get_target_property(folder ${reached} rl_folder)
      list(APPEND folders ${folder})
    endforeach()
    list(REMOVE_DUPLICATES folders)
    get_target_property(own ${library} rl_folder)
    list(JOIN folders " " allowed)
    string(APPEND lines "${own}: ${allowed}\n")
  endforeach()
  file(WRITE ${file} "${lines}")
endfunction()

# Warnings, warnings as errors and the sanitizers for one of the project's own targets.
function(rl_set_options target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 reports -Wrestrict on ordinary std::string assignments at -O2 (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(RL_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(rl_fuzz_build)
    # Coverage for the fuzzers in every library; the fuzz targets link the fuzzer's own main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link,address,undefined
                           -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  elseif(RL_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                           -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# Every target the project defines under a folder, its subfolders included.
function(rl_targets_under dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    rl_targets_under(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()
