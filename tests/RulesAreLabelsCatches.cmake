# Run by CTest with -DCHECK=<RulesAreLabels.cmake> -DFIXTURE=<folder>: the check of
# RulesAreLabels.cmake, run over the fixture's sources, reports every line marked "caught"
# and no line marked "allowed", so that each form of a comparison of rules stays caught.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE report OUTPUT_VARIABLE output)
string(REGEX REPLACE "[ \n]+" " " report "${report}")  # the message wraps its lines
file(GLOB sources "${FIXTURE}/*.cpp")
set(failures "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "// (caught|allowed)$")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "[ ]*// (caught|allowed)$" "" code "${line}")
    string(STRIP "${code}" code)
    string(REGEX REPLACE "[ \n]+" " " code "${code}")
    string(FIND "${report}" "${code}" at)
    if(line MATCHES "// caught$" AND at EQUAL -1)
      string(APPEND failures "not caught: ${code}\n")
    elseif(line MATCHES "// allowed$" AND NOT at EQUAL -1)
      string(APPEND failures "caught, though allowed: ${code}\n")
    endif()
  endforeach()
endforeach()
if(result EQUAL 0)
  string(APPEND failures "the check passed over comparisons of rules\n")
endif()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
