# Sound effects: make_sounds.py synthesises each one (sox, espeak-ng for the
# old man's voice) to ${KURI_RESOURCE_DIR}/sound/ and .../sound_play/. Its
# table is the list of effects, read here at configure time; a change to the
# script re-runs configure and rebuilds every effect.
#
# Included from resources/CMakeLists.txt; appends to KURI_RESOURCE_OUTPUTS.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

foreach(_tool sox espeak-ng)
  string(MAKE_C_IDENTIFIER "KURI_${_tool}" _var)
  string(TOUPPER "${_var}" _var)
  find_program(${_var} ${_tool})
  if(NOT ${_var})
    message(FATAL_ERROR "The sound effects need ${_tool}; scripts/install-deps installs it.")
  endif()
endforeach()
execute_process(COMMAND ${KURI_SOX} -h OUTPUT_VARIABLE _sox_help ERROR_VARIABLE _sox_help)
if(NOT _sox_help MATCHES "AUDIO FILE FORMATS:[^\n]* mp3")
  message(FATAL_ERROR "sox cannot write MP3; scripts/install-deps installs libsox-fmt-mp3.")
endif()

set(_sound_script ${CMAKE_CURRENT_LIST_DIR}/make_sounds.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_sound_script})
execute_process(
  COMMAND ${Python3_EXECUTABLE} -B ${_sound_script} --list
  RESULT_VARIABLE _rc OUTPUT_VARIABLE _sound_names ERROR_VARIABLE _err)
if(NOT _rc EQUAL 0 OR _sound_names STREQUAL "")
  message(FATAL_ERROR "make_sounds.py --list failed:\n${_err}")
endif()
string(STRIP "${_sound_names}" _sound_names)
string(REPLACE "\n" ";" _sound_names "${_sound_names}")

set(_sound_outputs "")
foreach(_name IN LISTS _sound_names)
  set(_out ${KURI_RESOURCE_DIR}/${_name})
  add_custom_command(
    OUTPUT ${_out}
    COMMAND ${Python3_EXECUTABLE} -B ${_sound_script} ${_name} ${_out}
    DEPENDS ${_sound_script}
    COMMENT "Synthesising ${_name}"
    VERBATIM)
  list(APPEND _sound_outputs ${_out})
endforeach()
list(APPEND KURI_RESOURCE_OUTPUTS ${_sound_outputs})

add_test(NAME resources.sounds
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/check_sounds.py
          ${KURI_RESOURCE_DIR} ${_sound_names})
