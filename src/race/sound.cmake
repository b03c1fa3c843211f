# Sound cues of the race display: one player for the WAV files in the "Sound" folder.
add_library(race_sound STATIC
  ${CMAKE_CURRENT_SOURCE_DIR}/TSoundPlayer.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/TSoundPlayer.h
)
target_include_directories(race_sound PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(race_sound PUBLIC Qt6::Core Qt6::Multimedia)
