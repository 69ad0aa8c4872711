# Install rules and the two Debian packages `make package` builds with CPack:
#   vesk        the desktop program and vesk-serve, its desktop entry, icons and manual pages
#   vesk-cloud  the cloud service with its systemd unit, system user, settings file and manual
#               page
# Paths are those of a Debian system; dependencies come from the binaries (dpkg-shlibdeps).
include(GNUInstallDirs)
# `make package` builds first; packaging then installs the three programs without rebuilding
# (and re-discovering) every test suite.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(packaging_dir ${PROJECT_SOURCE_DIR}/packaging)
find_program(GZIP_PROGRAM gzip REQUIRED)

# Each program's manual page, dated and versioned by this build, compressed as Debian wants.
# The date honours SOURCE_DATE_EPOCH, so a rebuild of one commit gives the same files.
string(TIMESTAMP VESK_MAN_DATE "%Y-%m-%d" UTC)
function(vesk_man_page program component)
  set(page ${PROJECT_BINARY_DIR}/man/${program}.1)
  configure_file(${packaging_dir}/man/${program}.1.in ${page} @ONLY)
  execute_process(COMMAND ${GZIP_PROGRAM} -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endfunction()

if(TARGET vesk)
  install(TARGETS vesk vesk-serve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT desktop)
  install(FILES ${packaging_dir}/vesk.desktop
          DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT desktop)
  foreach(size 16 24 32 48 64 128 256)
    install(FILES ${packaging_dir}/icons/${size}x${size}/vesk.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            COMPONENT desktop)
  endforeach()
  vesk_man_page(vesk desktop)
  vesk_man_page(vesk-serve desktop)
  install(FILES ${packaging_dir}/lintian/vesk
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT desktop)
endif()

install(TARGETS vesk-cloud RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT cloud)
install(FILES ${packaging_dir}/vesk-cloud/vesk-cloud.service
        DESTINATION /lib/systemd/system COMPONENT cloud)
install(FILES ${packaging_dir}/vesk-cloud/env
        DESTINATION /etc/vesk-cloud PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ
        COMPONENT cloud)
vesk_man_page(vesk-cloud cloud)
# What lintian flags on purpose, each with its reason.
install(FILES ${packaging_dir}/lintian/vesk-cloud
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT cloud)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Vesk")
set(VESK_PACKAGE_MAINTAINER "Vesk developers <packages@vesk.example.com>" CACHE STRING
    "Maintainer field and changelog signature of the Debian packages")
set(CPACK_PACKAGE_CONTACT "${VESK_PACKAGE_MAINTAINER}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL desktop cloud)
if(NOT TARGET vesk)
  set(CPACK_COMPONENTS_ALL cloud)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_DESKTOP_PACKAGE_NAME vesk)
set(CPACK_DEBIAN_DESKTOP_PACKAGE_SECTION x11)
set(CPACK_COMPONENT_DESKTOP_DESCRIPTION
    "point-of-sale desktop program for shops\n\
Vesk sells, bills and keeps stock at the counter. It works offline and\n\
synchronises with a Vesk cloud service when the network is back.\n\
.\n\
This package holds the desktop program (vesk) and the same server without a\n\
window (vesk-serve) for an ordinary browser.")

set(CPACK_DEBIAN_CLOUD_PACKAGE_NAME vesk-cloud)
set(CPACK_DEBIAN_CLOUD_PACKAGE_SECTION net)
# adduser for the system user; init-system-helpers for deb-systemd-helper in the scripts.
set(CPACK_DEBIAN_CLOUD_PACKAGE_DEPENDS "adduser, init-system-helpers (>= 1.54~)")
set(CPACK_COMPONENT_CLOUD_DESCRIPTION
    "cloud service for Vesk point-of-sale terminals\n\
vesk-cloud keeps the catalogue, sales, customers and cash of the shops whose\n\
Vesk terminals sign in to it, in an SQLite database.\n\
.\n\
It runs as a systemd service under its own system user, with its database in\n\
/var/lib/vesk-cloud and its settings in /etc/vesk-cloud/env.")
set(CPACK_DEBIAN_CLOUD_PACKAGE_CONTROL_EXTRA
    ${packaging_dir}/vesk-cloud/conffiles ${packaging_dir}/vesk-cloud/postinst
    ${packaging_dir}/vesk-cloud/prerm ${packaging_dir}/vesk-cloud/postrm)
set(CPACK_DEBIAN_CLOUD_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Each package's changelog.Debian.gz and copyright, as Debian wants in /usr/share/doc/<package>.
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
function(vesk_package_docs package component)
  set(PACKAGE ${package})
  set(doc_dir ${PROJECT_BINARY_DIR}/package-docs/${package})
  configure_file(${packaging_dir}/changelog.in ${doc_dir}/changelog.Debian @ONLY)
  execute_process(COMMAND ${GZIP_PROGRAM} -9nf ${doc_dir}/changelog.Debian COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${doc_dir}/changelog.Debian.gz ${packaging_dir}/copyright
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
endfunction()
if(TARGET vesk)
  vesk_package_docs(vesk desktop)
endif()
vesk_package_docs(vesk-cloud cloud)

include(CPack)
