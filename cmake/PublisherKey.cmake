# tirsa_publisher_key(<target> <variable>): the installers' publisher key of the
# cache variable <variable> (empty: every install is refused).
#
# The key is PEM ("-----BEGIN PUBLIC KEY-----" ...) or one line of base64 DER
# (a SubjectPublicKeyInfo, EC P-256 or RSA). A PEM given on several lines is
# kept in the cache on one line (CMake's cache holds no line breaks), its line
# breaks turned into spaces, which the key reader skips. A value that is not
# empty is checked now, by the program's own key reader built into a small
# program (check-publisher-key), and a key it cannot use stops the configure
# step. The text is then compiled into <target> as bytes
# (embedded::INSTALLER_PUBLISHER_KEY, embedded/INSTALLER_PUBLISHER_KEY.h), so
# that no value can change a source file.
include_guard(GLOBAL)
include(EmbedFile)

set(TIRSA_PUBLISHER_KEY_DIR "${CMAKE_CURRENT_LIST_DIR}/.." CACHE INTERNAL "")

function(tirsa_publisher_key target variable)
  string(REGEX REPLACE "[\r\n]+" " " one_line "${${variable}}")
  if(NOT one_line STREQUAL "${${variable}}")
    get_property(help CACHE ${variable} PROPERTY HELPSTRING)
    set(${variable} "${one_line}" CACHE STRING "${help}" FORCE)
  endif()

  set(dir "${CMAKE_CURRENT_BINARY_DIR}/publisher-key")
  file(WRITE "${dir}/key.new" "${one_line}")
  # Rewritten only when it changes, so that an unchanged key rebuilds nothing.
  configure_file("${dir}/key.new" "${dir}/installer_publisher_key.txt" COPYONLY)

  string(STRIP "${one_line}" stripped)
  if(NOT stripped STREQUAL "")
    set(src "${TIRSA_PUBLISHER_KEY_DIR}/src")
    try_run(key_status key_built "${dir}/check"
      SOURCES "${src}/config/tools/check_publisher_key.cpp"
              "${src}/commands/update/signing_key.cpp"
              "${src}/commands/update/der_reader.cpp"
              "${src}/text/base64.cpp"
      CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${src}"
      LINK_LIBRARIES ${GCRYPT_LINK_LIBRARIES}
      CXX_STANDARD 20
      NO_CACHE
      COMPILE_OUTPUT_VARIABLE compile_output
      RUN_OUTPUT_VARIABLE key_problem
      ARGS "${dir}/installer_publisher_key.txt")
    if(NOT key_built)
      message(FATAL_ERROR "The publisher key check could not be built:\n${compile_output}")
    endif()
    if(NOT key_status EQUAL 0)
      string(STRIP "${key_problem}" key_problem)
      message(FATAL_ERROR "${variable} is not a usable publisher key: ${key_problem}. "
                          "Give PEM or one line of base64 DER of an EC P-256 or RSA public key, "
                          "or leave it empty to refuse every install.")
    endif()
  endif()
  embed_file(${target} "${dir}/installer_publisher_key.txt" INSTALLER_PUBLISHER_KEY)
endfunction()
