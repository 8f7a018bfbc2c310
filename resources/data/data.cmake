# The collection catalogues, copied as authored to ${KURI_RESOURCE_DIR}/data/.
#
# Included from resources/CMakeLists.txt; appends to KURI_RESOURCE_OUTPUTS.

find_package(Python3 REQUIRED COMPONENTS Interpreter)

foreach(_catalogue collection_data.plist ura_collection_data.plist)
  kuri_copy_resource(${CMAKE_CURRENT_LIST_DIR}/${_catalogue} data/${_catalogue})
endforeach()

add_test(NAME resources.catalogues
  COMMAND ${Python3_EXECUTABLE} -B ${CMAKE_CURRENT_LIST_DIR}/check_catalogues.py
          ${KURI_RESOURCE_DIR}/data)
