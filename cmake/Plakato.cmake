# Drops from a list the subsystem libraries that are not built yet, so a folder
# can name every layer below it from the start.
macro(plakato_existing_libs var)
  foreach(lib platform foreigndata foundation print objects barcode designer sheets mergedata launcher app)
    if(NOT TARGET ${lib})
      list(REMOVE_ITEM ${var} ${lib})
    endif()
  endforeach()
endmacro()

# The Qt and standard headers most sources read, compiled once per build.
set(PLAKATO_PCH_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <map> <memory> <optional>
    <set> <string> <utility> <vector>
    <QBuffer> <QByteArray> <QCoreApplication> <QDateTime> <QDebug> <QDir> <QFile> <QFileInfo>
    <QHash> <QList> <QMap> <QObject> <QPointer> <QRegularExpression> <QString> <QStringList>
    <QTimer> <QUrl> <QVariant> <QVector>
    <QColor> <QFont> <QImage> <QKeyEvent> <QMouseEvent> <QPainter> <QPainterPath> <QPixmap> <QRect>
    <QAction> <QApplication> <QButtonGroup> <QCheckBox> <QComboBox> <QDialog> <QDoubleSpinBox>
    <QFileDialog> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QLabel> <QLineEdit>
    <QListWidget> <QMenu> <QProgressBar> <QPushButton> <QRadioButton> <QSpinBox> <QStackedWidget>
    <QTabWidget> <QTableView> <QToolButton> <QVBoxLayout> <QWidget>
    <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)

# plakato_pch_target(<name> LIBS <libs...> [INCLUDES_OF <libs...>] HEADERS <headers...>)
# A target that only compiles the precompiled header the others reuse. GCC
# refuses the header in a source built without a definition it was made with,
# so it links only what every reuser links (LIBS) and takes from the other
# modules their header folders alone (INCLUDES_OF).
function(plakato_pch_target name)
  cmake_parse_arguments(ARG "" "" "LIBS;INCLUDES_OF;HEADERS" ${ARGN})
  if(NOT PLAKATO_PCH)
    return()
  endif()
  set(anchor ${CMAKE_CURRENT_BINARY_DIR}/${name}_anchor.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// Compiles the precompiled header only.\n")
  add_library(${name} OBJECT ${anchor})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  foreach(lib ${ARG_INCLUDES_OF})
    target_include_directories(${name} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
  endforeach()
  set(cxx_headers)
  foreach(h ${ARG_HEADERS})
    list(APPEND cxx_headers "$<$<COMPILE_LANGUAGE:CXX>:${h}>")
  endforeach()
  target_precompile_headers(${name} PRIVATE ${cxx_headers})
endfunction()

# plakato_speedups(<target> <pch target> [UNITY] [UNITY_EXCLUDE <files...>])
# Gives the target's sources the shared precompiled header and, with UNITY,
# compiles them in batches. A source that cannot share a batch (a name in an
# anonymous namespace or a static function that another source of the target
# defines too) is named in UNITY_EXCLUDE.
function(plakato_speedups target pch)
  cmake_parse_arguments(ARG "UNITY" "" "UNITY_EXCLUDE" ${ARGN})
  if(PLAKATO_UNITY AND ARG_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${PLAKATO_UNITY_BATCH})
    foreach(x ${ARG_UNITY_EXCLUDE})
      set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${x} TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
  if(PLAKATO_PCH AND TARGET ${pch})
    target_precompile_headers(${target} REUSE_FROM ${pch})
    # The compiler cache preprocesses a source with a marker of the header
    # instead of its whole text, and hashes the header's bytes.
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fpch-preprocess>)
  endif()
endfunction()

# plakato_library(<name> [LIBS <libs...>] [EXCLUDE <files...>] [UNITY_EXCLUDE <files...>])
# Every .cpp and .h under the calling folder becomes part of one static library,
# so new files join the build without touching CMake.
function(plakato_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE;UNITY_EXCLUDE" ${ARGN})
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
  plakato_speedups(${name} plakato_pch UNITY UNITY_EXCLUDE ${ARG_UNITY_EXCLUDE})
endfunction()

# Cases a test program runs in one process: few enough that a group's time
# stays short beside the others, many enough that starting the program (the
# sanitizers, Qt and fonts) is paid once for several cases.
set(PLAKATO_TEST_GROUP_SIZE 40 CACHE STRING "Most test cases one test process runs")

# plakato_tests(<folder> [LIBS <libs...>] [LOCK <name> [LOCK_FILTER <gtest filter>]]
#                [UNITY_EXCLUDE <files...>])
# One GoogleTest executable per tested folder, from every *_test.cpp in it.
# Its sources compile in batches like a library's: a test source reads the Qt
# and GoogleTest headers for most of its compile, so a batch reads them once
# for several sources.
# Once it is linked its cases are listed and CTest gets one entry per group of
# cases (cmake/PlakatoTestGroups.cmake), so ctest -j spreads the groups.
# Tests that start, find or end programs by name must not run beside each
# other (one would end the other's program): LOCK gives them a CTest resource
# lock, to every case or to those LOCK_FILTER names.
function(plakato_tests folder)
  cmake_parse_arguments(ARG "" "LOCK;LOCK_FILTER" "LIBS;UNITY_EXCLUDE" ${ARGN})
  plakato_existing_libs(ARG_LIBS)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/*_helpers.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*_helpers.h)
  if(NOT sources)
    return()
  endif()
  set(target ${folder}_tests)
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE test_main ${ARG_LIBS} GTest::gtest GTest::gmock)
  plakato_speedups(${target} plakato_test_pch UNITY UNITY_EXCLUDE ${ARG_UNITY_EXCLUDE})
  # GCC warns of a class that derives from one in an anonymous namespace when
  # it is defined in an included file, as it would be in a header; in a batch
  # every test source is an included file, and each fixture and its cases stay
  # in the one source that defines them.
  if(PLAKATO_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endif()
  # The libraries under test are built with both sanitizers. The undefined
  # behaviour checks in the tests' own code would check the tests' arithmetic
  # only, and cost a sixth of each test source's compile; the address checks
  # stay, for the memory the tests hand to the code under test.
  if(PLAKATO_SANITIZE)
    target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-fno-sanitize=undefined>)
  endif()
  target_compile_definitions(${target} PRIVATE
      PLAKATO_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      PLAKATO_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/data"
      PLAKATO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
  # The leak check's own walk of the threads' dynamic TLS reads past it once
  # a run has loaded enough libraries with TLS of their own (image and font
  # plugins, after many designs opened), and the check ends the run with its
  # tracer's crash though every case passed and nothing leaked: it looks at
  # that TLS without following __tls_get_addr.
  set(env "QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0")

  set(dir ${CMAKE_CURRENT_BINARY_DIR})
  set(settings ${dir}/${target}_groups_settings.cmake)
  set(groups ${dir}/${target}_groups.cmake)
  file(GENERATE OUTPUT ${settings} CONTENT
"set(exe [=[$<TARGET_FILE:${target}>]=])
set(out [=[${groups}]=])
set(prefix [=[${folder}:]=])
set(workdir [=[${dir}]=])
set(env [=[${env}]=])
set(lock [=[${ARG_LOCK}]=])
set(lock_filter [=[${ARG_LOCK_FILTER}]=])
set(group_size ${PLAKATO_TEST_GROUP_SIZE})
set(timeout 1800)
")
  add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
              ${CMAKE_COMMAND} -D settings=${settings} -P ${PROJECT_SOURCE_DIR}/cmake/PlakatoTestGroups.cmake
      BYPRODUCTS ${groups}
      VERBATIM)
  # Until the program is built, one failing entry says so.
  set(include ${dir}/${target}_include.cmake)
  file(WRITE ${include}
"if(EXISTS [=[${groups}]=])
  include([=[${groups}]=])
else()
  add_test([=[${folder}:NOT_BUILT]=] [=[${target}_NOT_BUILT]=])
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# plakato_soname(<var> <name> <libraries...>)
# The name the dynamic loader knows lib<name> by (its SONAME, e.g.
# libzip.so.4), read from the file among <libraries...> the build found, for
# code that opens the library itself at its first use.
function(plakato_soname var name)
  set(files ${ARGN})
  list(FILTER files INCLUDE REGEX "/lib${name}\\.so[.0-9]*$")
  if(NOT files)
    message(FATAL_ERROR "No shared lib${name} among ${ARGN}")
  endif()
  list(GET files 0 file)
  get_filename_component(file "${file}" REALPATH)
  set(readelf ${CMAKE_READELF})
  if(NOT readelf)
    find_program(PLAKATO_READELF readelf REQUIRED)
    set(readelf ${PLAKATO_READELF})
  endif()
  execute_process(COMMAND ${readelf} -d "${file}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0 OR NOT dynamic MATCHES "Library soname: \\[([^]]+)\\]")
    message(FATAL_ERROR "${file} names no soname")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
