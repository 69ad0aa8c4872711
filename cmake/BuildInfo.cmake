# The version and commit every program prints for --version. The commit is read when CMake
# configures the tree; a tree outside git (a source tarball) says "unknown".
find_package(Git QUIET)
set(VESK_BUILD_COMMIT "unknown")
if(GIT_FOUND)
  execute_process(
    COMMAND ${GIT_EXECUTABLE} describe --always --dirty --abbrev=12
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE described
    OUTPUT_STRIP_TRAILING_WHITESPACE
    RESULT_VARIABLE described_status
    ERROR_QUIET)
  if(described_status EQUAL 0 AND described)
    set(VESK_BUILD_COMMIT "${described}")
  endif()
endif()

configure_file(${PROJECT_SOURCE_DIR}/src/build_info/build_info.h.in
               ${PROJECT_BINARY_DIR}/generated/build_info.h @ONLY)
add_library(vesk_build_info INTERFACE)
target_include_directories(vesk_build_info INTERFACE ${PROJECT_BINARY_DIR}/generated)
