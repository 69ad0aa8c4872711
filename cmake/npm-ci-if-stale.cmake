# Runs `npm ci` when node_modules is missing or older than package-lock.json.
# Usage: cmake -DSOURCE_DIR=<repo> -DNPM=<npm> -P npm-ci-if-stale.cmake
set(lock ${SOURCE_DIR}/package-lock.json)
set(installed ${SOURCE_DIR}/node_modules/.package-lock.json)
if(NOT EXISTS ${installed} OR ${lock} IS_NEWER_THAN ${installed})
  message(STATUS "Installing npm packages (npm ci)")
  execute_process(COMMAND ${NPM} ci --no-audit --no-fund WORKING_DIRECTORY ${SOURCE_DIR}
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "npm ci failed")
  endif()
endif()
