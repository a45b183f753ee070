# gemfall_module(NAME [DEPS target...])
#
# Every folder of the game is one static library, gemfall_NAME, built from the
# .cpp files directly in that folder. Tests for it live in tests/NAME/ (with
# "/" in NAME turned into "_", e.g. platform/sdl -> tests/platform_sdl) and
# become one GoogleTest executable, test_NAME, registered with ctest (with
# BUILD_TESTING), which alone knows the source tree (GEMFALL_SOURCE_DIR) and
# the build tree's translation catalogues (GEMFALL_BUILD_LOCALE_DIR).
function(gemfall_module name)
  cmake_parse_arguments(M "" "" "DEPS;TEST_DEPS" ${ARGN})
  string(REPLACE "/" "_" id "${name}")
  # For the layer check: which folders this folder's tests link besides its own.
  foreach(dep IN LISTS M_TEST_DEPS)
    if(dep MATCHES "^gemfall_(.+)$")
      set_property(GLOBAL APPEND PROPERTY GEMFALL_TEST_REACH "${name}>${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(gemfall_${id} STATIC ${srcs})
    target_include_directories(gemfall_${id} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(gemfall_${id} PUBLIC ${M_DEPS})
  else()
    add_library(gemfall_${id} INTERFACE)
    target_include_directories(gemfall_${id} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(gemfall_${id} INTERFACE ${M_DEPS})
  endif()

  file(GLOB tsrcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${id}/*.cpp)
  if(tsrcs AND BUILD_TESTING)
    add_executable(test_${id} ${tsrcs})
    target_compile_definitions(test_${id} PRIVATE GEMFALL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                               GEMFALL_BUILD_LOCALE_DIR="${CMAKE_BINARY_DIR}/locale")
    target_link_libraries(test_${id} PRIVATE gemfall_${id} ${M_TEST_DEPS} GTest::gtest_main)
    target_include_directories(test_${id} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    gtest_discover_tests(test_${id} DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  endif()
endfunction()
