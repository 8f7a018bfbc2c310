# The banner and app-list pages the game shows when no --web-base is given,
# copied as authored to ${KURI_RESOURCE_DIR}/web/ (the banner's picture is an
# SVG beside them, rendered like every other picture). The game loads them as
# file: URLs; the web view shows file: pages only inside the resource root.
#
# Included from resources/CMakeLists.txt; appends to KURI_RESOURCE_OUTPUTS.

file(GLOB_RECURSE _pages CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_LIST_DIR}
     ${CMAKE_CURRENT_LIST_DIR}/*.html)
foreach(_page IN LISTS _pages)
  kuri_copy_resource(${CMAKE_CURRENT_LIST_DIR}/${_page} web/${_page})
endforeach()
