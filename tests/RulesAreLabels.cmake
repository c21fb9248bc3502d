# Run by CTest with -DSOURCE_DIR=<src>: a rule names what decided a line or a region, and no
# code compares a rule to decide something (it asks a fact recorded beside the rule), so that
# a rule can be renamed or split without changing the output. Each comparison is printed as
# "file:line: text" and fails the check.
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(comparison "(Get(Line|Layout)Rule\\(\\) [!=]=|\\.rule [!=]=|[!=]= (Line|Layout|Region)Rule::)")
set(found "")
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "${comparison}")
  if(lines)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      string(APPEND found "src/${name}: ${line}\n")
    endforeach()
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "Rules compared to decide something (ask a recorded fact instead):\n${found}")
endif()
