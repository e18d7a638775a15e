# The include check of the floors refuses an include of a higher floor and
# one that climbs out of its folder, naming the file, and passes the
# includes a floor may make. Run as: cmake -DSOURCE_ROOT=... -DWORK=... -P floor_check_test.cmake
set(check ${SOURCE_ROOT}/cmake/check_floor.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/animat)

function(run_check expect_fail contents expected)
  file(WRITE ${WORK}/animat/probe.cpp "${contents}")
  file(WRITE ${WORK}/files.txt "${WORK}/animat/probe.cpp\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DFLOOR=animat -DALLOWED=base,glidon,animat
                          -DFLOORS=base,glidon,animat,world,io,view,cli,app -DLIST=${WORK}/files.txt
                          -DSOURCE_ROOT=${WORK} -DSTAMP=${WORK}/stamp -P ${check}
                  RESULT_VARIABLE result ERROR_VARIABLE error OUTPUT_QUIET)
  string(REGEX REPLACE "[ \t\r\n]+" " " error "${error}")
  if(expect_fail AND result EQUAL 0)
    message(FATAL_ERROR "the check let through: ${contents}")
  endif()
  if(NOT expect_fail AND NOT result EQUAL 0)
    message(FATAL_ERROR "the check refused: ${contents}\n${error}")
  endif()
  if(expected AND NOT error MATCHES "${expected}")
    message(FATAL_ERROR "the check's message '${error}' does not say '${expected}'")
  endif()
endfunction()

run_check(FALSE "#include \"glidon/glidon.h\"\n#include \"animat/brain.h\"\n#include <vector>\n#include \"local.h\"\n" "")
run_check(TRUE "#include <cmath>\n  #  include \"world/quorvel_doc.h\"\n"
          "animat/probe.cpp: #include \"world/quorvel_doc.h\": world/ is not below animat/")
run_check(TRUE "#include \"app/shape_stamps.h\"\n" "app/ is not below animat/, whose files may include only base,glidon,animat")
run_check(TRUE "#include \"../world/world_stats.h\"\n" "climbs out of its folder")
