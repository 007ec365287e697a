# Installation (cmake --install) and the Debian package (cpack -G DEB).
include(GNUInstallDirs)
foreach(program wrenquill wrenquill-import)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/doc/wrenquill.1 ${CMAKE_SOURCE_DIR}/doc/wrenquill-import.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME wrenquill)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline mail reader for the terminal")
set(CPACK_PACKAGE_DESCRIPTION
    "Reads mailbox files in text-mode windows and writes mail and replies with your editor;\
 outgoing messages go to a send directory and a distribution script for the transport.")
set(CPACK_PACKAGE_CONTACT "Wrenquill developers <wrenquill@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION mail)
# The libraries the binaries need, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
