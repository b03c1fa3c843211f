# Sound cues of the race display: one player for the WAV files in the "Sound" folder.
add_library(race_sound STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/TSoundPlayer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TSoundPlayer.h
)
target_include_directories(race_sound PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(race_sound PUBLIC Qt6::Core Qt6::Multimedia)

# Pictures of the race display that are part of the program itself, not of its working
# directory: the background, the leader and best-lap markers and the design logo shown
# when there is no logo.x. Link race_pictures and load them as
#   :/pictures/background.png  :/pictures/leader.png  :/pictures/bestlap.png
#   :/pictures/logo.jpg        (the same picture as resources/logo.x)
add_library(race_pictures STATIC)
qt_add_resources(race_pictures "race_pictures"
  PREFIX "/pictures"
  BASE "${PROJECT_SOURCE_DIR}/resources/pictures"
  FILES
    "${PROJECT_SOURCE_DIR}/resources/pictures/background.png"
    "${PROJECT_SOURCE_DIR}/resources/pictures/leader.png"
    "${PROJECT_SOURCE_DIR}/resources/pictures/bestlap.png"
)
set_source_files_properties("${PROJECT_SOURCE_DIR}/resources/logo.x"
  PROPERTIES QT_RESOURCE_ALIAS "logo.jpg")
qt_add_resources(race_pictures "race_logo"
  PREFIX "/pictures"
  FILES "${PROJECT_SOURCE_DIR}/resources/logo.x"
)
target_link_libraries(race_pictures PUBLIC Qt6::Core)
