# The release floor of the update statements, read from
# launcher/update-sequence-floor: one line per release that was signed,
# "<program version> TAB <sequence>", the sequence scripts/sign-update signed
# it with last; a line of a sequence alone comes from before lines named
# their release and counts as a release before all others. A build of version
# V takes only statements above the highest sequence signed for any release
# but V, so whether V is built before or after its own statement is signed,
# its own statement passes and no earlier release's does.
#
# In a build: plakato_update_sequence_floor(<floor file> <version> <floor var> <own var>).
# As a script (scripts/sign-update uses it, so the two read one rule):
#   cmake -DSOURCE_DIR=<tree> -P UpdateSequenceFloor.cmake
# prints "<version> <floor> <own>" for the tree's project version, <own> being
# the highest sequence signed for that version (0 when none).

function(plakato_update_sequence_floor floor_file version floor_var own_var)
  file(STRINGS "${floor_file}" lines)
  set(floor 0)
  set(own 0)
  set(any FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*$")
      continue()
    endif()
    if(line MATCHES "^([0-9]+(\\.[0-9]+)*)\t([1-9][0-9]*)$")
      set(release "${CMAKE_MATCH_1}")
      set(sequence "${CMAKE_MATCH_3}")
    elseif(line MATCHES "^([1-9][0-9]*)$")
      set(release "")
      set(sequence "${CMAKE_MATCH_1}")
    else()
      message(FATAL_ERROR "${floor_file}: not a release and its sequence: ${line}")
    endif()
    string(LENGTH "${sequence}" digits)
    if(digits GREATER 18)
      message(FATAL_ERROR "${floor_file}: a sequence has at most 18 digits: ${line}")
    endif()
    set(any TRUE)
    # Numbers of up to 18 digits compare as numbers once padded alike.
    math(EXPR width "18 - ${digits}")
    string(REPEAT "0" "${width}" pad)
    set(padded "${pad}${sequence}")
    if(release STREQUAL version)
      set(slot own)
    else()
      set(slot floor)
    endif()
    string(LENGTH "${${slot}}" have_digits)
    math(EXPR have_width "18 - ${have_digits}")
    string(REPEAT "0" "${have_width}" have_pad)
    if(padded STRGREATER "${have_pad}${${slot}}")
      set(${slot} "${sequence}")
    endif()
  endforeach()
  if(NOT any)
    message(FATAL_ERROR "${floor_file} holds no sequence")
  endif()
  if(floor STREQUAL "0")
    # Nothing signed before this release: still no statement without a sequence.
    set(floor 1)
  endif()
  set(${floor_var} "${floor}" PARENT_SCOPE)
  set(${own_var} "${own}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  file(STRINGS "${SOURCE_DIR}/CMakeLists.txt" project_line REGEX "^project\\(")
  if(NOT project_line MATCHES "VERSION ([0-9]+(\\.[0-9]+)*)")
    message(FATAL_ERROR "${SOURCE_DIR}/CMakeLists.txt names no project version")
  endif()
  set(version "${CMAKE_MATCH_1}")
  plakato_update_sequence_floor("${SOURCE_DIR}/launcher/update-sequence-floor" "${version}" floor own)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E echo "${version} ${floor} ${own}")
endif()
