# The floors of the source tree, one library each. A floor's files may
# include headers of their own floor and of the floors below it, never of
# one above, and the build holds every floor to that:
#
# - each floor's library sees an include root of its own, made in the build
#   tree, that holds only the folders it may include (a link to each), so an
#   include of a higher floor is not found;
# - before a floor's library is compiled, its files' includes are checked,
#   and one of a higher floor stops the build with a message that names the
#   file, the include and the floors it may include (where the system cannot
#   make links, this check alone holds the rule);
# - every .cpp and .h of a floor's folder must be in its library's list of
#   sources, so a new file is not left out of the build unnoticed.

set(QUORVEL_FLOOR_ROOTS ${CMAKE_BINARY_DIR}/floors)
# Every folder that is a floor, so the check knows an include of a floor
# from an include of something else.
set(QUORVEL_ALL_FLOORS base glidon animat world io view cli app web)

# quorvel_floor(FOLDER TARGET MAY_INCLUDE folder... LINKS target... SOURCES file...
#               [PROGRAM_SOURCES file...])
# Makes TARGET, the static library of src/FOLDER, from SOURCES (paths
# relative to src/FOLDER), linked to LINKS (the libraries of lower floors
# and others it uses), with the include root through which it sees FOLDER
# and the folders named in MAY_INCLUDE, and the check of its includes.
# PROGRAM_SOURCES are the folder's files of a program built on the library:
# checked like the rest, but not part of it.
function(quorvel_floor folder target)
  cmake_parse_arguments(FLOOR "" "" "MAY_INCLUDE;LINKS;SOURCES;PROGRAM_SOURCES" ${ARGN})
  set(source_dir ${PROJECT_SOURCE_DIR}/src/${folder})
  set(allowed ${FLOOR_MAY_INCLUDE} ${folder})
  list(TRANSFORM FLOOR_SOURCES PREPEND ${source_dir}/ OUTPUT_VARIABLE sources)
  add_library(${target} STATIC ${sources})
  target_link_libraries(${target} PUBLIC quorvel_flags ${FLOOR_LINKS})

  # Every file of the folder has to be listed.
  file(GLOB_RECURSE present RELATIVE ${source_dir} ${source_dir}/*.cpp ${source_dir}/*.h)
  set(listed ${FLOOR_SOURCES} ${FLOOR_PROGRAM_SOURCES})
  set(unlisted "")
  foreach(file ${present})
    list(FIND listed ${file} at)
    if(at EQUAL -1)
      string(APPEND unlisted " src/${folder}/${file}")
    endif()
  endforeach()
  if(unlisted)
    message(FATAL_ERROR "In no library:${unlisted}: add them to the sources of ${target} "
                        "(${CMAKE_CURRENT_LIST_FILE})")
  endif()

  # The floor's own include root.
  set(root ${QUORVEL_FLOOR_ROOTS}/${folder})
  file(MAKE_DIRECTORY ${root})
  set(linked TRUE)
  foreach(dir ${allowed})
    if(NOT EXISTS ${root}/${dir})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${dir} ${root}/${dir} RESULT failed SYMBOLIC)
      if(failed)
        set(linked FALSE)
      endif()
    endif()
  endforeach()
  if(linked)
    target_include_directories(${target} PUBLIC ${root})
  else()
    message(STATUS "No links for the include root of ${folder}: the include check alone keeps its floor")
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  endif()

  # The check of the includes, run whenever one of the files changes.
  list(TRANSFORM listed PREPEND ${source_dir}/ OUTPUT_VARIABLE files)
  list(FILTER files INCLUDE REGEX "\\.(cpp|h)$")
  set(list_file ${QUORVEL_FLOOR_ROOTS}/${folder}.files)
  string(REPLACE ";" "\n" file_lines "${files}")
  file(WRITE ${list_file}.new "${file_lines}\n")
  file(COPY_FILE ${list_file}.new ${list_file} ONLY_IF_DIFFERENT)
  set(stamp ${QUORVEL_FLOOR_ROOTS}/${folder}.checked)
  string(REPLACE ";" "," allowed_text "${allowed}")
  string(REPLACE ";" "," floors_text "${QUORVEL_ALL_FLOORS}")
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DFLOOR=${folder} -DALLOWED=${allowed_text} -DFLOORS=${floors_text}
            -DLIST=${list_file} -DSOURCE_ROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${stamp}
            -P ${PROJECT_SOURCE_DIR}/cmake/check_floor.cmake
    DEPENDS ${files} ${list_file} ${PROJECT_SOURCE_DIR}/cmake/check_floor.cmake
    COMMENT "Checking the includes of src/${folder}"
    VERBATIM)
  add_custom_target(${target}_floor_check DEPENDS ${stamp})
  add_dependencies(${target} ${target}_floor_check)
endfunction()
