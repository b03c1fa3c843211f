# Main window, race state and live standings.
# The rules without windows go into race_core so their tests need no widgets.
target_sources(race_core PRIVATE
  LaneLayout.cpp LaneLayout.h
  RaceState.cpp RaceState.h
  Standings.cpp Standings.h
)
