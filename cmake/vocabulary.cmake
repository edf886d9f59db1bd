# The program's vocabulary (vocabolario.txt), each word's cost and grammar tags (vocabolario.rank),
# the thesaurus's senses each word is in (vocabolario.attinenze) and their licences (vocabolario.licenze.txt), made by tools/make_vocabulary.py from the packages
# scripts/data.sh fetches, beside the program in the build folder and installed with it. Without
# the packages the program is built all the same, and falls back on the system's word list.
option(RL_DATA "Make the vocabulary and its ranks from the packages scripts/data.sh fetches" ON)
set(RL_DATA_SOURCES ${PROJECT_SOURCE_DIR}/build-data/sources CACHE PATH
    "The folder scripts/data.sh unpacks the vocabulary's packages into")
set(rl_data_files ${CMAKE_BINARY_DIR}/vocabolario.txt ${CMAKE_BINARY_DIR}/vocabolario.rank
                  ${CMAKE_BINARY_DIR}/vocabolario.attinenze ${CMAKE_BINARY_DIR}/vocabolario.licenze.txt)
set(rl_data_build OFF)
if(RL_DATA)
  find_package(Python3 COMPONENTS Interpreter QUIET)
  set(rl_data_tool ${PROJECT_SOURCE_DIR}/tools/make_vocabulary.py)
  if(NOT Python3_Interpreter_FOUND)
    message(WARNING "RL_DATA: python3 not found (Debian: python3): the program is built without its vocabulary")
  else()
    # The tool tells which files it reads, or which package is missing.
    execute_process(COMMAND ${Python3_EXECUTABLE} ${rl_data_tool} --sources ${RL_DATA_SOURCES} --check
                    OUTPUT_VARIABLE rl_data_inputs ERROR_VARIABLE rl_data_error RESULT_VARIABLE rl_data_result
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    if(rl_data_result EQUAL 0)
      string(REPLACE "\n" ";" rl_data_inputs "${rl_data_inputs}")
      add_custom_command(OUTPUT ${rl_data_files}
        COMMAND ${Python3_EXECUTABLE} ${rl_data_tool} --sources ${RL_DATA_SOURCES} --out ${CMAKE_BINARY_DIR}
        DEPENDS ${rl_data_tool} ${rl_data_inputs} ${RL_DATA_SOURCES}/versions.txt
        COMMENT "Making the vocabulary and its ranks from the packages in ${RL_DATA_SOURCES}" VERBATIM)
      add_custom_target(vocabulary ALL DEPENDS ${rl_data_files})
      install(FILES ${rl_data_files} DESTINATION share/rotaletterino)
      set(rl_data_build ON)
      message(STATUS "RL_DATA: the vocabulary is made from ${RL_DATA_SOURCES}")
    else()
      message(WARNING "RL_DATA: ${rl_data_error}\nThe program is built without its vocabulary: run "
                      "bash scripts/data.sh (as root, or with the Debian package lttoolbox installed), "
                      "then configure again; or -DRL_DATA=OFF.")
    endif()
  endif()
endif()
