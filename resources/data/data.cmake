# The collection catalogues, copied as authored to ${KURI_RESOURCE_DIR}/data/.
#
# Included from resources/CMakeLists.txt; appends to KURI_RESOURCE_OUTPUTS.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

foreach(_catalogue collection_data.plist ura_collection_data.plist)
  set(_in ${CMAKE_CURRENT_LIST_DIR}/${_catalogue})
  set(_out ${KURI_RESOURCE_DIR}/data/${_catalogue})
  add_custom_command(
    OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E copy ${_in} ${_out}
    DEPENDS ${_in}
    COMMENT "Copying data/${_catalogue}"
    VERBATIM)
  list(APPEND KURI_RESOURCE_OUTPUTS ${_out})
endforeach()

add_test(NAME resources.catalogues
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/check_catalogues.py
          ${KURI_RESOURCE_DIR}/data)
