# Run by CTest with -DSOURCE_DIRS=<folders, ';' between them> -DNAME=<a name> and
# -DALLOWED=<a regular expression>: a line of the sources that names NAME, or builds it by
# pasting tokens (-DPASTED=<a regular expression of the pasted pieces>), is a fault unless it
# matches ALLOWED. In the lines ALLOWED reads, each ';' is written "<semicolon>" and each '['
# and ']' as "<open>" and "<close>". A comment line ("// ...") names a key without using it.
#
# The keys the check keeps with their holders: the tests' key (DecisionKeyForTests,
# tests/support/LineFlags.h), which no program code defines or uses, and the key of the steps
# above the analysis (OuterStepKey, tags/StepKeys.h), which no file of the analysis or of the
# layers below it names. A detector that named either would write a line's decision outside
# the arbiter. Each such line is printed as "file: line" and fails the check.
set(found "")
foreach(folder IN LISTS SOURCE_DIRS)
  file(GLOB_RECURSE sources "${folder}/*.h" "${folder}/*.hpp" "${folder}/*.cpp" "${folder}/*.cc"
       "${folder}/*.inc")
  foreach(source IN LISTS sources)
    file(READ "${source}" text)
    string(FIND "${text}" "${NAME}" named)
    set(pasted -1)
    if(PASTED AND text MATCHES "${PASTED}")
      set(pasted 0)
    endif()
    if(named EQUAL -1 AND pasted EQUAL -1)
      continue()
    endif()
    # Each line its own element of a list: the characters a list reads are written apart.
    string(REPLACE ";" "<semicolon>" text "${text}")
    string(REPLACE "[" "<open>" text "${text}")
    string(REPLACE "]" "<close>" text "${text}")
    set(pattern "[^\n]*${NAME}[^\n]*")
    if(PASTED)
      set(pattern "${pattern}|[^\n]*(${PASTED})[^\n]*")
    endif()
    string(REGEX MATCHALL "${pattern}" lines "${text}")
    foreach(line IN LISTS lines)
      if(line MATCHES "^[ \t]*//" OR line MATCHES "${ALLOWED}")
        continue()
      endif()
      string(STRIP "${line}" line)
      string(REPLACE "<semicolon>" "\;" line "${line}")
      string(REPLACE "<open>" "[" line "${line}")
      string(REPLACE "<close>" "]" line "${line}")
      string(APPEND found "${source}: ${line}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  # Printed as it stands: an error message would wrap its lines.
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${found}")
  message(FATAL_ERROR "Code names ${NAME} outside its holders (above)")
endif()
