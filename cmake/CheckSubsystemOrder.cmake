# Counts the includes that run against the order of the subsystems and fails
# when there is one: a file under a subsystem's folder includes the frame, its
# own subsystem and earlier ones only. app/ and host/ may include anything.
#
#   cmake -DSOURCE_DIR=<checkout> -P cmake/CheckSubsystemOrder.cmake
if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(order frame patients consultations prescriptions agenda invoicing administration)

set(count 0)
foreach(owner IN LISTS order)
  list(FIND order ${owner} ownerRank)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${owner}/*.cpp" "${SOURCE_DIR}/${owner}/*.h")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^/\"]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([^/\"]+)/.*$" "\\1" target "${line}")
      list(FIND order ${target} targetRank)
      if(targetRank GREATER ownerRank)
        file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
        message(STATUS "${shown}: ${line}")
        math(EXPR count "${count} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

message(STATUS "includes against the subsystem order: ${count}")
if(count GREATER 0)
  message(FATAL_ERROR "${count} include(s) run against the order frame, patients, consultations, prescriptions, "
                      "agenda, invoicing, administration")
endif()
