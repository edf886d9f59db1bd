# What Asyncify costs the page: its program linked without it (it cannot wait for a key there, but
# shows the size Asyncify adds) and the behaviour trace linked with it (the speed of instrumented
# code that never waits, against the plain trace). bench/web_bench.cjs measures them with the rest.
add_executable(page_without_asyncify ${PROJECT_SOURCE_DIR}/src/main.cpp)
target_link_libraries(page_without_asyncify PRIVATE rl_app rl_web)
set_target_properties(page_without_asyncify PROPERTIES SUFFIX .js)
target_link_options(page_without_asyncify PRIVATE -sENVIRONMENT=web -lidbfs.js
  "-sEXPORTED_RUNTIME_METHODS=[FS,HEAPU8,stringToUTF8,lengthBytesUTF8,addRunDependency,removeRunDependency]"
  "-sEXPORTED_FUNCTIONS=[_main,_malloc,_free]")

add_executable(trace_asyncify ${PROJECT_SOURCE_DIR}/tools/trace.cpp)
target_link_libraries(trace_asyncify PRIVATE rl_app)
target_link_options(trace_asyncify PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536)
add_dependencies(trace_asyncify trace)
