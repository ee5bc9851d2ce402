# The control gallery program (build/bin/tuigallery).
if(NOT TARGET tuigallery)
  add_executable(tuigallery ${CMAKE_CURRENT_LIST_DIR}/gallery.cpp)
  target_link_libraries(tuigallery PRIVATE zorbin_tui)
endif()
