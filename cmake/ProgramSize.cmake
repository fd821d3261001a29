# The program's size. In a release build without sanitizers every function and
# datum gets its own section and the objects carry their intermediate code
# besides their ordinary code. The program links with link-time optimisation,
# exports no symbols (nothing looks any up in it: the HTTPS module needs none)
# and drops the sections nothing reaches, so less of it is paged in at start.
# Every other executable (tests, tools, benchmarks) links the ordinary code, as
# before.
set(TIRSA_PROGRAM_LTO OFF)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Release" AND NOT TIRSA_SANITIZE
   AND NOT TIRSA_FUZZ)
  set(TIRSA_PROGRAM_LTO ON)
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-ffunction-sections;-fdata-sections;-flto;-ffat-lto-objects>")
  # Most of the code runs once or rarely (start-up, command families): compiled
  # for size, the program's code is 0.37 MB instead of 0.62 MB, and the start
  # pages in that much less of it. The paths a page drives many times a second
  # are compiled for speed again (tirsa_fast_code, tirsa_fast_sources).
  add_compile_options("$<$<COMPILE_LANGUAGE:CXX>:-Os>")
  add_link_options("$<$<AND:$<LINK_LANGUAGE:CXX>,$<NOT:$<BOOL:$<TARGET_PROPERTY:TIRSA_LINK_OPTIMIZED>>>>:-fno-lto>")
endif()

# Links `target` that way (at most four link-time jobs).
function(tirsa_link_optimized target)
  if(TIRSA_PROGRAM_LTO)
    set_target_properties(${target} PROPERTIES TIRSA_LINK_OPTIMIZED ON)
    target_link_options(${target} PRIVATE -flto=4 -Wl,--gc-sections)
    # After the toolkit's own link flags, which export every symbol.
    target_link_libraries(${target} PRIVATE -Wl,--no-export-dynamic)
  endif()
endfunction()

# Compiles the named libraries for speed again in that build.
function(tirsa_fast_code)
  if(TIRSA_PROGRAM_LTO)
    foreach(target IN LISTS ARGN)
      target_compile_options(${target} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:-O3>")
    endforeach()
  endif()
endfunction()

# The same for some sources of `target` (paths below its source directory).
function(tirsa_fast_sources target)
  if(TIRSA_PROGRAM_LTO)
    get_target_property(directory ${target} SOURCE_DIR)
    list(TRANSFORM ARGN PREPEND "${directory}/")
    set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES COMPILE_OPTIONS -O3)
  endif()
endfunction()
