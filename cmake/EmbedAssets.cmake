# Builds the front-end with Vite and compiles its output and shell/ into one generated source.
# vesk_add_embedded_assets(<target>) defines a static library exposing embedded_assets.h.
# The front-end learns the program's version and the platform it is built for from the
# VITE_VESK_* variables (the about page shows them).

set(VESK_FRONTEND_OUT "${CMAKE_SOURCE_DIR}/build" CACHE PATH
    "Folder the front-end build writes to before it is embedded")

find_program(VESK_NODE node REQUIRED)
find_program(VESK_NPM npm REQUIRED)

function(vesk_add_embedded_assets target header_dir)
  file(GLOB_RECURSE frontend_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)
  list(FILTER frontend_sources EXCLUDE REGEX "\\.test\\.[cm]?jsx?$")
  file(GLOB_RECURSE shell_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/shell/*)
  list(FILTER shell_files EXCLUDE REGEX "\\.test\\.[cm]?jsx?$")

  set(generated ${CMAKE_CURRENT_BINARY_DIR}/embedded_assets.cpp)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DNPM=${VESK_NPM}
            -P ${CMAKE_SOURCE_DIR}/cmake/npm-ci-if-stale.cmake
    COMMAND ${CMAKE_COMMAND} -E env VITE_VESK_VERSION=${PROJECT_VERSION}
            VITE_VESK_PLATFORM=${CMAKE_SYSTEM_NAME}
            ${VESK_NODE} node_modules/vite/bin/vite.js build --logLevel warn
            --outDir ${VESK_FRONTEND_OUT} --emptyOutDir
    COMMAND ${VESK_NODE} cmake/embed-assets.mjs ${VESK_FRONTEND_OUT} shell ${generated}
    DEPENDS ${frontend_sources} ${shell_files}
            ${CMAKE_SOURCE_DIR}/vite.config.mjs
            ${PROJECT_SOURCE_DIR}/CMakeLists.txt
            ${CMAKE_SOURCE_DIR}/package-lock.json
            ${CMAKE_SOURCE_DIR}/cmake/vite-build-manifest.mjs
            ${CMAKE_SOURCE_DIR}/cmake/embed-assets.mjs
            ${CMAKE_SOURCE_DIR}/cmake/npm-ci-if-stale.cmake
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    COMMENT "Building the front-end and embedding it"
    VERBATIM)

  add_library(${target} STATIC ${generated})
  target_include_directories(${target} PUBLIC ${header_dir})
endfunction()
