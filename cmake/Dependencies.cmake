# Every external library, found once; targets link the imported names below.
find_package(PkgConfig REQUIRED)
find_package(ICU 72 REQUIRED COMPONENTS uc i18n data)
find_package(nlohmann_json 3 REQUIRED)
find_package(CURL REQUIRED)
find_package(OpenSSL 3 REQUIRED)
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
pkg_check_modules(GCRYPT REQUIRED IMPORTED_TARGET libgcrypt)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0 gio-2.0 gobject-2.0)
# Image decoding (src/shell/image.cpp), display-free: also built for its fuzzer.
pkg_check_modules(GDK_PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)

if(NOT TIRSA_FUZZ)
  pkg_check_modules(GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
  pkg_check_modules(WEBKIT REQUIRED IMPORTED_TARGET webkit2gtk-4.1 javascriptcoregtk-4.1)
  # Exact window geometry on X11 displays (libX11 comes with GTK's X11 backend).
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlidec libbrotlienc)
  pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
  find_program(BROTLI_TOOL brotli REQUIRED)
endif()

if(TIRSA_TESTS OR TIRSA_FUZZ)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
find_package(Threads REQUIRED)
