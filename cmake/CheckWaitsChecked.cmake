# Fails where a test drops what a wait of QTest returns (qWaitFor and the
# window waits): a wait that ran out would go unnoticed and the test would
# read a state that never came. Every such wait is checked (QVERIFY, an if, a
# returned or kept result). A wait added later without its check fails here.
#
#   cmake -DSOURCE_DIR=<checkout> -P cmake/CheckWaitsChecked.cmake
if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(count 0)
file(GLOB_RECURSE files "${SOURCE_DIR}/tests/*.cpp" "${SOURCE_DIR}/tests/*.h")
foreach(file IN LISTS files)
  file(STRINGS "${file}" lines REGEX "QTest::qWaitFor")
  file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
  foreach(line IN LISTS lines)
    string(FIND "${line}" "QTest::qWaitFor" at)
    string(SUBSTRING "${line}" 0 ${at} before)
    string(STRIP "${before}" before)
    # Nothing before the call, a cast to void or an unused result: dropped.
    if(before STREQUAL "" OR before STREQUAL "(void)" OR before MATCHES "maybe_unused")
      string(STRIP "${line}" text)
      message(STATUS "${shown}: the wait's result is dropped: ${text}")
      math(EXPR count "${count} + 1")
    endif()
  endforeach()
endforeach()

message(STATUS "waits whose result is dropped: ${count}")
if(count GREATER 0)
  message(FATAL_ERROR "${count} wait(s) of a test go unchecked")
endif()
