# The start-light bar. It talks to the rest of the program only through
# TAmpelHost, so it needs the lane counters, the question box and widgets.
add_library(link_ampel STATIC
  ${CMAKE_CURRENT_LIST_DIR}/TAmpel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TAmpel.h
  ${CMAKE_CURRENT_LIST_DIR}/TAmpelHost.h
)
target_include_directories(link_ampel PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(link_ampel PUBLIC race_core db_ui Qt6::Widgets)
