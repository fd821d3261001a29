# embed_file(<target> <input> <symbol>): compiles <input> into <target> as
#   extern const unsigned char <symbol>[]; extern const std::size_t <symbol>_size;
# in namespace embedded (header "embedded/<symbol>.h" on the target's include path).
function(embed_file target input symbol)
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded")
  set(header "${out_dir}/embedded/${symbol}.h")
  set(source "${out_dir}/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DSYMBOL=${symbol}
            -DHEADER=${header} -DSOURCE=${source}
            -P "${PROJECT_SOURCE_DIR}/cmake/embed_file_run.cmake"
    DEPENDS "${input}" "${PROJECT_SOURCE_DIR}/cmake/embed_file_run.cmake"
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE "${source}" "${header}")
  target_include_directories(${target} PUBLIC "${out_dir}")
endfunction()
