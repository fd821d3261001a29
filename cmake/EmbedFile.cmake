# embed_file(<target> <input> <symbol>): compiles <input> into <target> as
#   extern const unsigned char <symbol>[]; extern const std::size_t <symbol>_size;
# in namespace embedded (header "embedded/<symbol>.h" on the target's include path).
set(EMBED_FILE_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/embed_file_run.cmake" CACHE INTERNAL "")

function(embed_file target input symbol)
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/embedded")
  set(header "${out_dir}/embedded/${symbol}.h")
  set(source "${out_dir}/${symbol}.cpp")
  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DSYMBOL=${symbol}
            -DHEADER=${header} -DSOURCE=${source}
            -P "${EMBED_FILE_SCRIPT}"
    DEPENDS "${input}" "${EMBED_FILE_SCRIPT}"
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE "${source}" "${header}")
  target_include_directories(${target} PUBLIC "${out_dir}")
endfunction()
