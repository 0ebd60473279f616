# Run after a test program is linked: lists its cases and writes the CTest
# file that runs them in groups of at most `group_size` cases, whole suites
# together where they fit. Starting a sanitized Qt test program costs more
# than most of its cases, so a process runs a whole group; each entry names its
# cases exactly, so gtest's report of a failure names the case.
#
# Variables (-D): settings, a file the configure step wrote with
#   exe         the test program
#   out         the CTest file to write
#   prefix      put before each entry's name
#   workdir     the entries' working folder
#   env         the entries' environment (a list)
#   lock        a CTest resource lock
#   lock_filter a gtest filter of the cases that hold it (empty: every case)
#   group_size  most cases in one entry
#   timeout     seconds an entry may run

cmake_policy(VERSION 3.25)
include(${settings})

function(plakato_list_cases filter outvar)
  set(args --gtest_list_tests)
  if(filter)
    list(APPEND args "--gtest_filter=${filter}")
  endif()
  execute_process(COMMAND ${exe} ${args}
                  WORKING_DIRECTORY ${workdir}
                  OUTPUT_VARIABLE listing
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE result
                  TIMEOUT 120)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${exe} could not list its cases (${result}):\n${listing}\n${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(cases)
  set(suite)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite ${CMAKE_MATCH_1})
    elseif(suite AND line MATCHES "^  ([^ #]+)( +#.*)?$")
      set(name ${CMAKE_MATCH_1})
      # gtest never runs these without being asked to.
      if(NOT name MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
        list(APPEND cases "${suite}.${name}")
      endif()
    endif()
  endforeach()
  set(${outvar} ${cases} PARENT_SCOPE)
endfunction()

set(script "")
set(names)

function(plakato_add_groups cases locked)
  # Cases arrive in the program's order, a suite's cases next to each other;
  # consecutive suites share a process up to group_size cases.
  set(group)
  set(first "")
  set(last "")
  foreach(c IN LISTS cases ITEMS "")
    set(suite "")
    if(c MATCHES "^(.*)\\.[^.]*$")
      set(suite ${CMAKE_MATCH_1})
    endif()
    list(LENGTH group n)
    if(group AND (NOT c OR n GREATER_EQUAL group_size))
      set(name "${prefix}${first}")
      if(NOT last STREQUAL first)
        string(APPEND name "..${last}")
      endif()
      set(base "${name}")
      set(k 1)
      while(name IN_LIST names)
        math(EXPR k "${k} + 1")
        set(name "${base}#${k}")
      endwhile()
      list(APPEND names "${name}")
      list(JOIN group ":" filter)
      string(APPEND script
        "add_test([=[${name}]=] [=[${exe}]=] [=[--gtest_filter=${filter}]=])\n"
        "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [=[${workdir}]=]"
        " TIMEOUT ${timeout} ENVIRONMENT [==[${env}]==]")
      if(locked)
        string(APPEND script " RESOURCE_LOCK ${lock}")
      endif()
      string(APPEND script ")\n")
      set(group)
    endif()
    if(c)
      if(NOT group)
        set(first ${suite})
      endif()
      set(last ${suite})
      list(APPEND group ${c})
    endif()
  endforeach()
  set(script "${script}" PARENT_SCOPE)
  set(names "${names}" PARENT_SCOPE)
endfunction()

if(lock AND lock_filter)
  plakato_list_cases("-${lock_filter}" free)
  plakato_list_cases("${lock_filter}" held)
  plakato_add_groups("${free}" FALSE)
  plakato_add_groups("${held}" TRUE)
elseif(lock)
  plakato_list_cases("" held)
  plakato_add_groups("${held}" TRUE)
else()
  plakato_list_cases("" free)
  plakato_add_groups("${free}" FALSE)
endif()

file(WRITE ${out} "${script}")
