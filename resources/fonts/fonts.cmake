# Fonts, copied from Debian font packages (scripts/install-deps installs them)
# to ${KURI_RESOURCE_DIR}/fonts/, each with its package's licence beside it:
#
#   Marker Felt.ttf   the name the TrueType labels ask for, filled with
#                     Comic Neue Bold (fonts-comic-neue): a rounded, casual
#                     hand. It is CFF-flavoured OpenType; FreeType reads it by
#                     its content, whatever the name says.
#   system-cjk.ttc    the default font of the system-font labels, WenQuanYi
#                     Micro Hei (fonts-wqy-microhei), which covers Chinese,
#                     Japanese kana and Latin.
#
# Included from resources/CMakeLists.txt; appends to KURI_RESOURCE_OUTPUTS.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# runtime name | source file | Debian package
set(_fonts
  "Marker Felt|/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf|fonts-comic-neue|.ttf"
  "system-cjk|/usr/share/fonts/truetype/wqy/wqy-microhei.ttc|fonts-wqy-microhei|.ttc")

foreach(_entry IN LISTS _fonts)
  string(REPLACE "|" ";" _entry "${_entry}")
  list(GET _entry 0 _stem)
  list(GET _entry 1 _from)
  list(GET _entry 2 _package)
  list(GET _entry 3 _ext)
  set(_licence /usr/share/doc/${_package}/copyright)
  foreach(_file ${_from} ${_licence})
    if(NOT EXISTS ${_file})
      message(FATAL_ERROR "${_file} is missing: the font \"${_stem}${_ext}\" comes from the "
                          "Debian package ${_package}; run scripts/install-deps.")
    endif()
  endforeach()
  set(_out "${KURI_RESOURCE_DIR}/fonts/${_stem}${_ext}")
  set(_out_licence "${KURI_RESOURCE_DIR}/fonts/${_stem}.LICENSE")
  add_custom_command(
    OUTPUT ${_out} ${_out_licence}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KURI_RESOURCE_DIR}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy ${_from} ${_out}
    COMMAND ${CMAKE_COMMAND} -E copy ${_licence} ${_out_licence}
    DEPENDS ${_from} ${_licence}
    COMMENT "Copying fonts/${_stem}${_ext} from ${_package}"
    VERBATIM)
  list(APPEND KURI_RESOURCE_OUTPUTS ${_out} ${_out_licence})
endforeach()

add_test(NAME resources.fonts
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/check_fonts.py
          ${KURI_RESOURCE_DIR} ${PROJECT_SOURCE_DIR}/Classes)
