# The floors of the source tree. A floor's files may include headers of their
# own floor and of the floors below it, never of one above, and every build
# that compiles them holds them to that: the programs (src/CMakeLists.txt),
# the Python module (src/python/) and the web edition (web/) all compile the
# floors from the one list of files each floor has in src/floors.cmake.
#
# - quorvel_floor() declares a floor: its folder, its library's name, the
#   floors it may include and its files. Every .cpp and .h of the folder must
#   be in the list, so a new file is not left out of a build unnoticed.
# - quorvel_floor_libraries() makes the libraries of some floors, one each,
#   each linking the floors it may include; a build that compiles the core
#   in another way (as position-independent code, with threads) makes its own
#   copies under names with a suffix.
# - quorvel_floor_program() compiles a floor's files into a program or module
#   (the web edition's page functions, the Python module).
#
# Whatever compiles a floor's files sees an include root of its own, made in
# the build tree, that holds only the folders the floor may include (a link
# to each), so an include of a higher floor is not found; and before its
# files are compiled their includes are checked, and one of a higher floor
# stops the build with a message that names the file, the include and the
# floors it may include (where the system cannot make links, this check
# alone holds the rule).

get_filename_component(QUORVEL_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
set(QUORVEL_FLOOR_ROOTS ${CMAKE_BINARY_DIR}/floors)
# Every folder that is a floor, so the check knows an include of a floor
# from an include of something else.
set(QUORVEL_ALL_FLOORS base glidon animat world io view cli app web python)

# quorvel_floor(FOLDER LIBRARY MAY_INCLUDE folder... LINKS target... SOURCES file...
#               [PROGRAM_SOURCES file...])
# Declares the floor src/FOLDER, whose library is LIBRARY, made from SOURCES
# (paths relative to src/FOLDER) and linked to the libraries of the floors
# in MAY_INCLUDE and to LINKS (libraries from outside). PROGRAM_SOURCES are
# the folder's files of a program built on the library: checked like the
# rest, but not part of it.
function(quorvel_floor folder library)
  cmake_parse_arguments(FLOOR "" "" "MAY_INCLUDE;LINKS;SOURCES;PROGRAM_SOURCES" ${ARGN})
  set(source_dir ${QUORVEL_ROOT}/src/${folder})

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
    message(FATAL_ERROR "In no library:${unlisted}: add them to the sources of ${library} "
                        "(${CMAKE_CURRENT_LIST_FILE})")
  endif()

  list(TRANSFORM FLOOR_SOURCES PREPEND ${source_dir}/ OUTPUT_VARIABLE sources)
  list(TRANSFORM listed PREPEND ${source_dir}/ OUTPUT_VARIABLE checked)
  set_property(GLOBAL PROPERTY QUORVEL_FLOOR_${folder}_LIBRARY ${library})
  set_property(GLOBAL PROPERTY QUORVEL_FLOOR_${folder}_MAY_INCLUDE ${FLOOR_MAY_INCLUDE})
  set_property(GLOBAL PROPERTY QUORVEL_FLOOR_${folder}_LINKS ${FLOOR_LINKS})
  set_property(GLOBAL PROPERTY QUORVEL_FLOOR_${folder}_SOURCES ${sources})
  set_property(GLOBAL PROPERTY QUORVEL_FLOOR_${folder}_CHECKED ${checked})
endfunction()

# quorvel_floor_libraries(FLOORS folder... [SUFFIX text] [OPTIONS option...]
#                         [PROPERTIES name value...])
# Makes the static library of each floor named, in the order given (a floor
# after those it links): LIBRARY followed by SUFFIX, compiled with OPTIONS
# and given PROPERTIES, and linked to the same copies of the lower floors.
function(quorvel_floor_libraries)
  cmake_parse_arguments(ARG "" "SUFFIX" "FLOORS;OPTIONS;PROPERTIES" ${ARGN})
  foreach(folder ${ARG_FLOORS})
    get_property(library GLOBAL PROPERTY QUORVEL_FLOOR_${folder}_LIBRARY)
    if(NOT library)
      message(FATAL_ERROR "src/${folder} is not a declared floor (src/floors.cmake)")
    endif()
    get_property(sources GLOBAL PROPERTY QUORVEL_FLOOR_${folder}_SOURCES)
    set(target ${library}${ARG_SUFFIX})
    add_library(${target} STATIC ${sources})
    if(ARG_OPTIONS)
      target_compile_options(${target} PRIVATE ${ARG_OPTIONS})
    endif()
    if(ARG_PROPERTIES)
      set_target_properties(${target} PROPERTIES ${ARG_PROPERTIES})
    endif()
    quorvel_floor_rules(${target} ${folder} PUBLIC "${ARG_SUFFIX}")
  endforeach()
endfunction()

# quorvel_floor_program(TARGET FOLDER [SUFFIX text])
# Compiles the files of the floor FOLDER into TARGET, a program or module
# made by the caller, linked to the copies of the lower floors named by
# SUFFIX.
function(quorvel_floor_program target folder)
  cmake_parse_arguments(ARG "" "SUFFIX" "" ${ARGN})
  get_property(sources GLOBAL PROPERTY QUORVEL_FLOOR_${folder}_SOURCES)
  target_sources(${target} PRIVATE ${sources})
  quorvel_floor_rules(${target} ${folder} PRIVATE "${ARG_SUFFIX}")
endfunction()

# The links, the include root and the check of the includes of a target
# that compiles the files of FOLDER.
function(quorvel_floor_rules target folder scope suffix)
  get_property(may_include GLOBAL PROPERTY QUORVEL_FLOOR_${folder}_MAY_INCLUDE)
  get_property(links GLOBAL PROPERTY QUORVEL_FLOOR_${folder}_LINKS)
  set(lower "")
  foreach(dir ${may_include})
    get_property(library GLOBAL PROPERTY QUORVEL_FLOOR_${dir}_LIBRARY)
    list(APPEND lower ${library}${suffix})
  endforeach()
  # The nearest floor first, so that the include roots come in the order of
  # the floors, from this one down.
  list(REVERSE lower)
  target_link_libraries(${target} ${scope} quorvel_flags ${lower} ${links})

  # The floor's own include root.
  set(allowed ${may_include} ${folder})
  set(root ${QUORVEL_FLOOR_ROOTS}/${folder})
  file(MAKE_DIRECTORY ${root})
  set(linked TRUE)
  foreach(dir ${allowed})
    if(NOT EXISTS ${root}/${dir})
      file(CREATE_LINK ${QUORVEL_ROOT}/src/${dir} ${root}/${dir} RESULT failed SYMBOLIC)
      if(failed)
        set(linked FALSE)
      endif()
    endif()
  endforeach()
  if(linked)
    target_include_directories(${target} ${scope} ${root})
  else()
    message(STATUS "No links for the include root of ${folder}: the include check alone keeps its floor")
    target_include_directories(${target} ${scope} ${QUORVEL_ROOT}/src)
  endif()

  # The check of the includes, run whenever one of the files changes; one
  # for the floor, however many copies of it the build makes.
  set(check quorvel_${folder}_floor_check)
  if(NOT TARGET ${check})
    get_property(files GLOBAL PROPERTY QUORVEL_FLOOR_${folder}_CHECKED)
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
              -DLIST=${list_file} -DSOURCE_ROOT=${QUORVEL_ROOT} -DSTAMP=${stamp}
              -P ${QUORVEL_ROOT}/cmake/check_floor.cmake
      DEPENDS ${files} ${list_file} ${QUORVEL_ROOT}/cmake/check_floor.cmake
      COMMENT "Checking the includes of src/${folder}"
      VERBATIM)
    add_custom_target(${check} DEPENDS ${stamp})
  endif()
  add_dependencies(${target} ${check})
endfunction()
