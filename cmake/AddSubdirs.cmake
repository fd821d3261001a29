# add_each_subdirectory(): adds every direct subdirectory that has a CMakeLists.txt,
# so each module keeps its tests, fuzzers or benchmarks in a folder of its own.
function(add_each_subdirectory)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()
