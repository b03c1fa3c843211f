# The false-start dialog, shown by the start-light bar; widgets only.
add_library(race_falsestart STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TFehlstDlg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TFehlstDlg.h
)
target_include_directories(race_falsestart PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(race_falsestart PUBLIC Qt6::Widgets)
