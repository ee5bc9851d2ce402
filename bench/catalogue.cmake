# The catalogue benchmark: a rescan through the DOS view against a plain
# POSIX walk, and the load of a full PWAD.LST. Prints its figures.
add_executable(catalogue_bench ${CMAKE_CURRENT_LIST_DIR}/catalogue_bench.cpp)
target_link_libraries(catalogue_bench PRIVATE zorbin_catalogue zorbin_wadmaker)
