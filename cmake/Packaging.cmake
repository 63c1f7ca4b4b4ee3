# SPDX-License-Identifier: GPL-3.0-or-later
# Installation layout and the Debian packages: "qirvel" (the program with its desktop entry,
# AppStream metadata, icons, manual page and example provider profile) and "zxdsl-sim" (the
# simulator with its manual page), each a component of its own. dist/ holds the sources.
include(GNUInstallDirs)

set(QIRVEL_DIST_DIR "${PROJECT_SOURCE_DIR}/dist")
set(QIRVEL_DIST_BINARY_DIR "${PROJECT_BINARY_DIR}/dist")
# The desktop file's name and the AppStream id. The program's QApplication desktop file name
# must be the same, and its application name the StartupWMClass of the desktop entry (QIRVEL):
# scripts/check-package.sh compares the latter with the class of the running window.
set(QIRVEL_APP_ID org.example.qirvel)
set(QIRVEL_HOMEPAGE "https://qirvel.example.org/")
set(QIRVEL_MAINTAINER "QIRVEL maintainers <maintainers@qirvel.example.org>")
set(QIRVEL_SIM_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/zxdsl-sim")

# Manual pages and the changelog are installed compressed, as Debian policy wants; -n keeps
# the file name and time stamp out of the archive so a rebuild gives the same bytes.
find_program(QIRVEL_GZIP gzip REQUIRED)
set(QIRVEL_COMPRESSED_FILES)
function(qirvel_compress source output)
  set(plain "${QIRVEL_DIST_BINARY_DIR}/${output}")
  string(REGEX REPLACE "\\.gz$" "" plain "${plain}")
  add_custom_command(OUTPUT "${plain}.gz"
    COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${plain}"
    COMMAND "${QIRVEL_GZIP}" -9nf "${plain}"
    DEPENDS "${source}"
    COMMENT "Compressing ${output}"
    VERBATIM)
  set(QIRVEL_COMPRESSED_FILES ${QIRVEL_COMPRESSED_FILES} "${plain}.gz" PARENT_SCOPE)
endfunction()
qirvel_compress("${QIRVEL_DIST_DIR}/man/qirvel.1" qirvel.1.gz)
qirvel_compress("${QIRVEL_DIST_DIR}/man/zxdsl-sim.1" zxdsl-sim.1.gz)
# A package without an upstream source of its own (a version without a Debian revision)
# keeps its Debian changelog as changelog.gz.
qirvel_compress("${QIRVEL_DIST_DIR}/debian/changelog" changelog.gz)
add_custom_target(qirvel_dist ALL DEPENDS ${QIRVEL_COMPRESSED_FILES})

# --- qirvel ---
install(TARGETS qirvel RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT qirvel)
install(FILES "${QIRVEL_DIST_DIR}/${QIRVEL_APP_ID}.desktop"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/applications" COMPONENT qirvel)
install(FILES "${QIRVEL_DIST_DIR}/${QIRVEL_APP_ID}.metainfo.xml"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo" COMPONENT qirvel)
install(FILES "${QIRVEL_DIST_DIR}/icons/qirvel.svg"
  DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps" COMPONENT qirvel)
foreach(size 16 32 48 64 128 256)
  install(FILES "${QIRVEL_DIST_DIR}/icons/${size}x${size}/qirvel.png"
    DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps" COMPONENT qirvel)
endforeach()
install(FILES "${QIRVEL_DIST_BINARY_DIR}/qirvel.1.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT qirvel)
# The headless line recorder as a systemd user service (enabled by the user, not by the package);
# systemd looks for user units in lib/, never in the multiarch library directory.
install(FILES "${QIRVEL_DIST_DIR}/systemd/qirvel-monitor.service"
  DESTINATION lib/systemd/user COMPONENT qirvel)
install(FILES
  "${QIRVEL_DIST_DIR}/debian/copyright"
  "${QIRVEL_DIST_BINARY_DIR}/changelog.gz"
  "${QIRVEL_DIST_DIR}/profile.ini.example"
  DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT qirvel)

# --- zxdsl-sim ---
install(TARGETS zxdsl-sim RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}" COMPONENT zxdsl-sim)
install(FILES "${QIRVEL_DIST_BINARY_DIR}/zxdsl-sim.1.gz"
  DESTINATION "${CMAKE_INSTALL_MANDIR}/man1" COMPONENT zxdsl-sim)
install(FILES
  "${QIRVEL_DIST_DIR}/debian/copyright"
  "${QIRVEL_DIST_BINARY_DIR}/changelog.gz"
  DESTINATION "${QIRVEL_SIM_DOCDIR}" COMPONENT zxdsl-sim)

# --- Debian packages (scripts/package.sh) ---
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qirvel)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "The QIRVEL developers")
set(CPACK_PACKAGE_CONTACT "${QIRVEL_MAINTAINER}")
set(CPACK_PACKAGE_HOMEPAGE_URL "${QIRVEL_HOMEPAGE}")
set(CPACK_STRIP_FILES ON)
# Directories in the archive get 0755 whatever the umask of the machine that builds it.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_COMPONENTS_ALL qirvel zxdsl-sim)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QIRVEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QIRVEL_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps turns the libraries the binaries link into the Depends field.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_QIRVEL_PACKAGE_NAME qirvel)
set(CPACK_COMPONENT_QIRVEL_DESCRIPTION "set-up wizard and monitor for ZTE ZXDSL ADSL modems
QIRVEL is the set-up wizard and monitor that an Internet provider hands to
its ADSL subscribers. It configures and watches a ZTE ZXDSL modem through
the modem's web administration pages: it sets the modem up for bridge or
router mode (with IPTV), writes the PPPoE dial-up entry, shows line
parameters, connections, Wi-Fi clients and a live traffic rate, relogins
and reboots the modem, and offers diagnostics and port forwarding.

A provider ships its modem addresses, default credentials and hosts in
/etc/qirvel/profile.ini. The program's windows are in Russian.")
# The Qt platform plugins are only a recommendation of Qt's GUI library, yet without them
# no window can open.
set(CPACK_DEBIAN_QIRVEL_PACKAGE_DEPENDS "qt6-qpa-plugins")
# The diagnostics open these tools in a terminal; without them those buttons do nothing.
set(CPACK_DEBIAN_QIRVEL_PACKAGE_RECOMMENDS "iputils-ping, iproute2, traceroute, x-terminal-emulator")
# The connection editor shows the new dial-up connection; xdotool finds its window to wait for.
set(CPACK_DEBIAN_QIRVEL_PACKAGE_SUGGESTS "telnet | netcat-openbsd, network-manager-gnome, xdotool, zxdsl-sim")

set(CPACK_DEBIAN_ZXDSL-SIM_PACKAGE_NAME zxdsl-sim)
set(CPACK_COMPONENT_ZXDSL-SIM_DESCRIPTION "simulator of a ZTE ZXDSL modem's web administration interface
zxdsl-sim stands in for the web interface of a ZTE ZXDSL ADSL modem: the
status pages that QIRVEL reads, the commands it sends, and faults that a
real modem can show (refused, hanging, slow, truncated or garbled answers).
It keeps the modem's state, logs every request as JSON and listens on
loopback addresses only. It runs the QIRVEL demonstration and its tests.")

include(CPack)
