# The banner and app-list pages the game shows when no --web-base is given,
# copied as authored to ${KURI_RESOURCE_DIR}/web/ (the banner's picture is an
# SVG beside them, rendered like every other picture). The game loads them as
# file: URLs; the web view shows file: pages only inside the resource root.
#
# Included from resources/CMakeLists.txt; appends to KURI_RESOURCE_OUTPUTS.

file(GLOB_RECURSE _pages CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_LIST_DIR}
     ${CMAKE_CURRENT_LIST_DIR}/*.html)
foreach(_page IN LISTS _pages)
  set(_in ${CMAKE_CURRENT_LIST_DIR}/${_page})
  set(_out ${KURI_RESOURCE_DIR}/web/${_page})
  add_custom_command(
    OUTPUT ${_out}
    COMMAND ${CMAKE_COMMAND} -E copy ${_in} ${_out}
    DEPENDS ${_in}
    COMMENT "Copying web/${_page}"
    VERBATIM)
  list(APPEND KURI_RESOURCE_OUTPUTS ${_out})
endforeach()
