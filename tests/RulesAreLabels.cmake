# Run by CTest with -DSOURCE_DIR=<src>: a rule names what decided a line or a region, and no
# code compares a rule to decide something (it asks a fact recorded beside the rule), so that
# a rule can be renamed or split without changing the output. Each comparison is printed as
# "file:line: text" and fails the check.
#
# The forms caught, with or without blanks around the operator: a rule read from a line or a
# record (GetLineRule(), GetLayoutRule(), .rule) compared or ordered, on either side; a rule
# constant on either side of a comparison or an ordering; the cases of a switch over a rule; a
# rule handed to IsOneOf. (A CMake expression holds few groups, hence several.)
file(GLOB_RECURSE sources "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
set(kind "(Line|Layout|Region)Rule::")
set(read "(Get(Line|Layout)Rule\\(\\)|\\.rule[^A-Za-z0-9_])")
set(forms
    "${read}[ ]*[!=<>]=|[!=<>]=[ ]*[A-Za-z0-9_.>()-]*${read}"
    "([!=<>]=|[<>])[ ]*${kind}|${kind}[A-Za-z0-9_]+[ ]*([!=<>]=|[<>])"
    "case[ ]+${kind}|IsOneOf[ ]*\\([^)]*(Rule::|${read})")
set(found "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH name "${SOURCE_DIR}" "${source}")
  set(caught "")
  foreach(form IN LISTS forms)
    file(STRINGS "${source}" lines REGEX "${form}")
    list(APPEND caught ${lines})
  endforeach()
  list(REMOVE_DUPLICATES caught)  # a line of two forms shows once
  foreach(line IN LISTS caught)
    string(STRIP "${line}" line)
    string(APPEND found "src/${name}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Rules compared to decide something (ask a recorded fact instead):\n${found}")
endif()
