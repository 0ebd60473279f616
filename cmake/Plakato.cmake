# Drops from a list the subsystem libraries that are not built yet, so a folder
# can name every layer below it from the start.
macro(plakato_existing_libs var)
  foreach(lib platform foreigndata foundation print objects barcode designer sheets mergedata launcher app)
    if(NOT TARGET ${lib})
      list(REMOVE_ITEM ${var} ${lib})
    endif()
  endforeach()
endmacro()

# plakato_library(<name> [LIBS <libs...>] [EXCLUDE <files...>])
# Every .cpp and .h under the calling folder becomes part of one static library,
# so new files join the build without touching CMake.
function(plakato_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  plakato_existing_libs(ARG_LIBS)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  # A sub-folder with a CMakeLists.txt of its own is a library of its own.
  file(GLOB_RECURSE nested LIST_DIRECTORIES false ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(n ${nested})
    get_filename_component(ndir ${n} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${ndir}/")
  endforeach()
  foreach(x ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(NOT cpp)
    # Nothing built yet: an interface library keeps dependants linking.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  # Headers are found by bare name from every folder of the library.
  set(incdirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(f ${sources})
    get_filename_component(d ${f} DIRECTORY)
    list(APPEND incdirs ${d})
  endforeach()
  list(REMOVE_DUPLICATES incdirs)
  target_include_directories(${name} PUBLIC ${incdirs})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# plakato_tests(<folder> [LIBS <libs...>] [LOCK <name> [LOCK_FILTER <gtest filter>]])
# One GoogleTest executable per tested folder, from every *_test.cpp in it;
# each test case becomes its own CTest entry so ctest -j spreads them.
# Tests that start, find or end programs by name must not run beside each
# other (one would end the other's program): LOCK gives them a CTest resource
# lock, to every case or to those LOCK_FILTER names.
function(plakato_tests folder)
  cmake_parse_arguments(ARG "" "LOCK;LOCK_FILTER" "LIBS" ${ARGN})
  plakato_existing_libs(ARG_LIBS)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_helpers.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_helpers.h)
  if(NOT sources)
    return()
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${target} PRIVATE
      PLAKATO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      PLAKATO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/data"
      PLAKATO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  set(env "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;ASAN_OPTIONS=detect_leaks=1")
  if(ARG_LOCK AND ARG_LOCK_FILTER)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "-${ARG_LOCK_FILTER}"
        PROPERTIES ENVIRONMENT "${env}")
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_FILTER "${ARG_LOCK_FILTER}"
        PROPERTIES ENVIRONMENT "${env}" RESOURCE_LOCK ${ARG_LOCK})
  elseif(ARG_LOCK)
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "${env}" RESOURCE_LOCK ${ARG_LOCK})
  else()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "${env}")
  endif()
endfunction()
