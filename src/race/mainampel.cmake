# The main window's side of the start-light bar and the false-start dialog.
target_sources(race_main PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MainAmpelHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainAmpelHost.h
)
target_link_libraries(race_main PUBLIC link_ampel race_falsestart)
