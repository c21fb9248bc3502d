# Run by CTest with -DSOURCE_DIRS=<folders, ';' between them>: the tests make the lines they
# test with the decision they need through DecisionKeyForTests (tests/support/LineFlags.h), the
# one friend of DecisionKey that is no writer of the conversion. No program code defines it or
# makes a key with it: a detector that did would write a line's decision outside the arbiter.
# Each such place is printed as "file: text" and fails the check.
set(found "")
foreach(folder IN LISTS SOURCE_DIRS)
  file(GLOB_RECURSE sources "${folder}/*.h" "${folder}/*.hpp" "${folder}/*.cpp" "${folder}/*.cc")
  foreach(source IN LISTS sources)
    file(READ "${source}" text)
    # A definition of the struct or class, its name on the next line or not, and a use of
    # its members.
    string(REGEX MATCHALL
           "(struct|class)[ \t\r\n]+DecisionKeyForTests[ \t\r\n]*[{:]|DecisionKeyForTests[ \t\r\n]*::"
           uses "${text}")
    foreach(use IN LISTS uses)
      string(REGEX REPLACE "[ \t\r\n]+" " " use "${use}")
      string(APPEND found "${source}: ${use}\n")
    endforeach()
  endforeach()
endforeach()
if(found)
  # Printed as it stands: an error message would wrap its lines.
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${found}")
  message(FATAL_ERROR "Program code defines or uses the tests' decision key (above)")
endif()
