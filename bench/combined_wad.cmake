# The combined WAD benchmark: building ZORBIN.WAD of 32 maps of about 1 MB
# against cat of the same bytes. Prints its figures.
if(TARGET zorbin_app)
  add_executable(combined_wad_bench ${CMAKE_CURRENT_LIST_DIR}/combined_wad_bench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/combined_wad_resources.cpp)
  target_link_libraries(combined_wad_bench PRIVATE zorbin_app zorbin_wadmaker)
endif()
