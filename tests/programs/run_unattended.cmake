# Runs a program as a user would run it unattended: on the headless display, with no X
# server or Wayland compositor reachable, its keys from PIXARO_KEYS and its screenshot
# into a fresh folder. Passes when the program exits with status 0 having said nothing
# and left a PNG there.
# Arguments: -DPROGRAM=path -DKEYS=script -DFOLDER=path
file(REMOVE_RECURSE ${FOLDER})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
          --unset=SDL_VIDEODRIVER PIXARO_VIDEO=headless PIXARO_SCREENSHOT=${FOLDER}
          PIXARO_KEYS=${KEYS} ${PROGRAM}
  RESULT_VARIABLE status
  ERROR_VARIABLE said
  TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} ended with ${status}: ${said}")
endif()
if(NOT said STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} wrote to standard error: ${said}")
endif()
file(GLOB pictures ${FOLDER}/*.png)
if(pictures STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} left no screenshot in ${FOLDER}")
endif()
