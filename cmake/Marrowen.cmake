# Build helpers shared by every area of the tree.
#
# An area is one folder of src/ built as one static library. Sources are
# globbed, so adding a file never touches a CMakeLists.txt; a folder's
# platform back ends (sdl/, gl/, posix/, null/) are globbed with it.

set(MARROWEN_WARNINGS -Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers)

add_library(marrowen_options INTERFACE)
target_compile_options(marrowen_options INTERFACE ${MARROWEN_WARNINGS})
target_include_directories(marrowen_options INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(MARROWEN_SANITIZE)
  target_compile_options(marrowen_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(marrowen_options INTERFACE -fsanitize=address,undefined)
  target_compile_definitions(marrowen_options INTERFACE MARROWEN_SANITIZE=1)
endif()
if(MARROWEN_FUZZ)
  target_compile_options(marrowen_options INTERFACE -fsanitize=fuzzer-no-link)
endif()

# marrowen_area(<name> [DEPS <targets...>] [LIBS <libraries...>])
# Builds src/<name>/**.cpp into the static library marrowen_<name>.
function(marrowen_area name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(srcs)
    add_library(marrowen_${name} STATIC ${srcs})
    target_link_libraries(marrowen_${name} PUBLIC marrowen_options ${A_DEPS} ${A_LIBS})
  else()
    add_library(marrowen_${name} INTERFACE)
    target_link_libraries(marrowen_${name} INTERFACE marrowen_options ${A_DEPS} ${A_LIBS})
  endif()
endfunction()

# marrowen_tests(<area> [DEPS <targets...>])
# Builds tests/<area>/**.cpp into one GoogleTest executable, test_<area>,
# whose cases ctest lists one by one.
function(marrowen_tests area)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${area} ${srcs})
  target_link_libraries(test_${area} PRIVATE ${A_DEPS} marrowen_testsupport GTest::gmock)
  gtest_discover_tests(test_${area}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "MARROWEN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# marrowen_pixel_tests_offscreen(<area> <gtest filter>)
# The area's pixel tests once more with every frame drawn into the
# off-screen back buffer (by default a frame that starts with a whole clear
# is drawn straight into the window): the pixels must not tell the two apart.
function(marrowen_pixel_tests_offscreen area filter)
  add_test(NAME ${area}.PixelsOffScreenBackBuffer COMMAND test_${area} --gtest_filter=${filter}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${area}.PixelsOffScreenBackBuffer PROPERTIES
    ENVIRONMENT "MARROWEN_GL_PRESENT=texture;MARROWEN_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# marrowen_bench(<name> <sources...> DEPS <targets...>)
function(marrowen_bench name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  add_executable(bench_${name} ${A_UNPARSED_ARGUMENTS})
  target_link_libraries(bench_${name} PRIVATE ${A_DEPS} benchmark::benchmark)
endfunction()

# marrowen_fuzz(<name> <source> DEPS <targets...> [SECONDS n])
# A libFuzzer target; ctest runs it over its committed corpus for a bounded
# time (fuzz/corpus/<name>), so every CI run also fuzzes a little.
function(marrowen_fuzz name source)
  cmake_parse_arguments(A "" "SECONDS" "DEPS" ${ARGN})
  if(NOT A_SECONDS)
    set(A_SECONDS 20)
  endif()
  add_executable(fuzz_${name} ${source})
  target_link_libraries(fuzz_${name} PRIVATE ${A_DEPS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  set(corpus ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
  add_test(NAME fuzz.${name}
    COMMAND fuzz_${name} -max_total_time=${A_SECONDS} -rss_limit_mb=2048
            -timeout=10 -artifact_prefix=${CMAKE_CURRENT_BINARY_DIR}/crash-${name}-
            ${CMAKE_CURRENT_BINARY_DIR}/corpus-${name} ${corpus})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz)
  file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/corpus-${name})
endfunction()

# marrowen_game_data(<target> <description.json> [DEPENDS <files...>])
# Builds a game description into the target's built-in data file and the
# header that numbers its resources and orders its code table
# (game/GameResources.h, on the target's include path), both in the
# target's build folder and both from the one description, so that the
# compiled code and the data file cannot disagree. They are made again when
# the description, a file it names (DEPENDS) or the builder changes.
function(marrowen_game_data target description)
  cmake_parse_arguments(A "" "" "DEPENDS" ${ARGN})
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
  get_filename_component(name ${description} NAME)
  add_custom_command(
    OUTPUT ${generated}/game/GameResources.h ${generated}/GameDataFile.cpp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${generated}/game
    COMMAND marrowen-build build ${description}
            --header ${generated}/game/GameResources.h
            --embed ${generated}/GameDataFile.cpp --symbol g_GameDataFile
    DEPENDS marrowen-build ${description} ${A_DEPENDS}
    COMMENT "Building the data file of ${target} from ${name}")
  target_sources(${target} PRIVATE ${generated}/GameDataFile.cpp ${generated}/game/GameResources.h)
  target_include_directories(${target} PUBLIC ${generated})
endfunction()
