# Third-party libraries of the browser build, as scripts/build-web-deps
# installs them into its prefix (this file is copied there as
# kuri-web-libs.cmake). include() it after project() in an emscripten build:
# it puts the prefix first in the search paths, finds every library there and
# gives each the usual target name:
#
#   SDL2::SDL2 SDL2::SDL2main SDL2_image::SDL2_image SDL2_ttf::SDL2_ttf
#   SDL2_mixer::SDL2_mixer box2d::box2d pugixml::pugixml SQLite::SQLite3
#   kuri_web_gumbo kuri_web_litehtml nlohmann_json::nlohmann_json CLI11::CLI11
#
# SDL2::SDL2 also carries the link option SDL's audio needs
# (-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@<prefix>/share/kuri-web/sdl2-js-deps.json);
# a target that sets that option itself must list those functions too
# (KURI_WEB_SDL2_JS_DEPS names the file).

include_guard(GLOBAL)

get_filename_component(KURI_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}" ABSOLUTE)
if(NOT EXISTS "${KURI_WEB_PREFIX}/.stamps")
  # Included from the repository rather than the prefix.
  get_filename_component(KURI_WEB_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../build-web/prefix" ABSOLUTE)
endif()
if(NOT EXISTS "${KURI_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "kuri web libraries not found in ${KURI_WEB_PREFIX}: run scripts/build-web-deps")
endif()

# The emscripten sysroot holds an SDL2 package of its own that maps to a port
# downloaded on first use: the prefix must win every search.
list(PREPEND CMAKE_PREFIX_PATH "${KURI_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${KURI_WEB_PREFIX}")
set(_kuri_web_only PATHS "${KURI_WEB_PREFIX}" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

find_package(SDL2 CONFIG REQUIRED ${_kuri_web_only})
find_package(SDL2_image CONFIG REQUIRED ${_kuri_web_only})
find_package(SDL2_ttf CONFIG REQUIRED ${_kuri_web_only})
find_package(SDL2_mixer CONFIG REQUIRED ${_kuri_web_only})
find_package(box2d CONFIG REQUIRED ${_kuri_web_only})
find_package(pugixml CONFIG REQUIRED ${_kuri_web_only})
find_package(nlohmann_json CONFIG REQUIRED ${_kuri_web_only})
find_package(CLI11 CONFIG REQUIRED ${_kuri_web_only})
unset(_kuri_web_only)

# Static builds name their targets <name>-static; give them the usual names.
function(_kuri_web_alias name static)
  if(NOT TARGET ${name})
    if(NOT TARGET ${static})
      message(FATAL_ERROR "kuri web libraries: neither ${name} nor ${static} is defined")
    endif()
    add_library(${name} INTERFACE IMPORTED)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES ${static})
  endif()
endfunction()
_kuri_web_alias(SDL2::SDL2 SDL2::SDL2-static)
_kuri_web_alias(SDL2_image::SDL2_image SDL2_image::SDL2_image-static)
_kuri_web_alias(SDL2_ttf::SDL2_ttf SDL2_ttf::SDL2_ttf-static)
_kuri_web_alias(SDL2_mixer::SDL2_mixer SDL2_mixer::SDL2_mixer-static)

set(KURI_WEB_SDL2_JS_DEPS "${KURI_WEB_PREFIX}/share/kuri-web/sdl2-js-deps.json")
set_property(TARGET SDL2::SDL2-static APPEND PROPERTY
  INTERFACE_LINK_OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${KURI_WEB_SDL2_JS_DEPS}")

# Libraries built without a CMake package of their own.
function(_kuri_web_static name file)
  if(NOT TARGET ${name})
    add_library(${name} STATIC IMPORTED)
    set_target_properties(${name} PROPERTIES
      IMPORTED_LOCATION "${KURI_WEB_PREFIX}/lib/${file}"
      INTERFACE_INCLUDE_DIRECTORIES "${KURI_WEB_PREFIX}/include")
  endif()
endfunction()
_kuri_web_static(SQLite::SQLite3 libsqlite3.a)
_kuri_web_static(kuri_web_gumbo libgumbo.a)

# The page layout: its headers are system headers (kept out of our warnings);
# it parses with the gumbo above.
if(NOT TARGET kuri_web_litehtml)
  add_library(kuri_web_litehtml STATIC IMPORTED)
  set_target_properties(kuri_web_litehtml PROPERTIES
    IMPORTED_LOCATION "${KURI_WEB_PREFIX}/lib/liblitehtml.a"
    INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${KURI_WEB_PREFIX}/include/litehtml"
    INTERFACE_INCLUDE_DIRECTORIES "${KURI_WEB_PREFIX}/include/litehtml"
    INTERFACE_COMPILE_DEFINITIONS LITEHTML_UTF8
    INTERFACE_LINK_LIBRARIES kuri_web_gumbo)
endif()
