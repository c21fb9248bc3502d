# Run by CTest in the check build (KELVANE_CHECK_ARBITER) with -DKVLCONS=<program>
# -DFIXTURES=<folder> -DWORK=<folder>: converts every text fixture with the check build's
# kvlcons, whose detectors also write as they look and which stops where the arbiter's pick
# differs from what they wrote, or where a line is decided alone while a round asks its
# detectors. A conversion that stops so (or crashes) fails the check, naming the fixture and
# what the program said; a fixture that the program refuses as it would in any build does not.
file(GLOB_RECURSE fixtures "${FIXTURES}/*.txt")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(failures "")
foreach(fixture IN LISTS fixtures)
  execute_process(COMMAND "${KVLCONS}" "${fixture}" "/OUTPUT=${WORK}/*.rtf"
                  WORKING_DIRECTORY "${WORK}" RESULT_VARIABLE result
                  OUTPUT_QUIET ERROR_VARIABLE said)
  if(NOT result MATCHES "^[0-9]+$" OR said MATCHES "arbiter check")
    string(APPEND failures "${fixture}: ${result}\n${said}\n")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
list(LENGTH fixtures count)
if(failures)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${failures}")
  message(FATAL_ERROR "The arbiter check stopped on fixtures (above)")
endif()
message(STATUS "${count} fixtures converted, the arbiter's pick agreeing throughout")
