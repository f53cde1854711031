# lk_module(NAME DIR <dir> [DIRS <more dirs...>] DEPS <targets...>): a static library from every
# .cpp under the folders.
function(lk_module name)
  cmake_parse_arguments(M "" "DIR" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${M_DIR} ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    # Header-only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${M_DEPS})
endfunction()

# lk_area(NAME DIR <dir> [DIRS ...] DEPS ...): a game area's library, as lk_module, that the host
# program links without naming it (the areas' list in code is src/app/GameAreas.cpp).
function(lk_area name)
  lk_module(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY LK_GAME_AREAS ${name})
endfunction()

# lk_test(NAME DIR <dir> [TIMEOUT <s>] DEPS <targets...>): one GoogleTest program from every .cpp
# under <dir>; each test may run TIMEOUT seconds (300 unless said).
function(lk_test name)
  cmake_parse_arguments(T "" "DIR;TIMEOUT" "DEPS" ${ARGN})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${T_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE LK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             LK_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${T_TIMEOUT})
endfunction()

# lk_bench(NAME SOURCES <files...> DEPS <targets...>)
function(lk_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;DEPS" ${ARGN})
  foreach(src ${B_SOURCES})
    if(NOT EXISTS ${src})
      message(STATUS "${name}: ${src} missing, skipped")
      return()
    endif()
  endforeach()
  add_executable(${name} ${B_SOURCES})
  # `make bench` runs every build/<preset>/bench/bench_* program.
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bench)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests
                                             ${PROJECT_SOURCE_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark)
endfunction()
