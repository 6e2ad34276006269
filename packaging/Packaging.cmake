# What `cmake --install` puts in place and what `cpack -G DEB` packs: the binary, its
# manual page, the copyright and the changelog, compressed as Debian wants them.
include(GNUInstallDirs)

set(KV_PACKAGING ${CMAKE_CURRENT_LIST_DIR})
set(KV_MANUAL_PAGE ${CMAKE_BINARY_DIR}/kv-setup.1.gz)
set(KV_CHANGELOG ${CMAKE_BINARY_DIR}/changelog.gz)
set(KV_COPYRIGHT ${CMAKE_BINARY_DIR}/copyright)

# gzip -n leaves out the name and the time, so the same sources give the same package.
function(kv_compress source output)
  add_custom_command(OUTPUT ${output} COMMAND gzip -9nc ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()
kv_compress(${PROJECT_SOURCE_DIR}/docs/kv-setup.1 ${KV_MANUAL_PAGE})
kv_compress(${KV_PACKAGING}/changelog ${KV_CHANGELOG})
add_custom_target(kv-setup-documents ALL DEPENDS ${KV_MANUAL_PAGE} ${KV_CHANGELOG})

# The licence in Debian's machine-readable copyright format: its text indented by one
# space, an empty line as " .".
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE KV_LICENSE)
string(STRIP "${KV_LICENSE}" KV_LICENSE)
string(REGEX REPLACE "\n\n" "\n.\n" KV_LICENSE "${KV_LICENSE}")
string(REGEX REPLACE "\n" "\n " KV_LICENSE "${KV_LICENSE}")
configure_file(${KV_PACKAGING}/copyright.in ${KV_COPYRIGHT} @ONLY)

install(TARGETS kv-setup RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${KV_MANUAL_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KV_COPYRIGHT} ${KV_CHANGELOG} DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(KV_STATIC AND NOT KV_SANITIZE)
  install(FILES ${KV_PACKAGING}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME kv-setup)
endif()

set(KV_PACKAGE_MAINTAINER "KV-SETUP developers <kv-setup@users.noreply.example.org>"
    CACHE STRING "The Debian package's Maintainer field")
set(CPACK_PACKAGE_CONTACT "${KV_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "full-screen set-up of the Kestrovane file KV.CNF")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${KV_PACKAGING}/description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_PACKAGE_SECTION "comm")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A dynamically linked binary depends on the C and C++ libraries it was linked with.
if(NOT KV_STATIC OR KV_SANITIZE)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()
include(CPack)
