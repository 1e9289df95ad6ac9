# Installation beyond the programs and their data: the desktop entry, the
# icons, the project file type, the metainfo and the manual pages; then the
# Debian package (cpack -G DEB). Included by the top-level CMakeLists.txt
# once the velbrook-cli and velbrook targets exist.
set(VELBROOK_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})

if(TARGET velbrook)
  # The window icon is built into the program.
  set_target_properties(velbrook PROPERTIES AUTORCC ON)
  target_sources(velbrook PRIVATE ${VELBROOK_PACKAGING_DIR}/icons.qrc)

  install(FILES ${VELBROOK_PACKAGING_DIR}/velbrook.desktop DESTINATION share/applications)
  install(FILES ${VELBROOK_PACKAGING_DIR}/velbrook-mime.xml DESTINATION share/mime/packages
    RENAME velbrook.xml)
  install(FILES ${VELBROOK_PACKAGING_DIR}/velbrook.svg DESTINATION share/icons/hicolor/scalable/apps)
  foreach(size 48 128 256)
    install(FILES ${VELBROOK_PACKAGING_DIR}/velbrook-${size}.png
      DESTINATION share/icons/hicolor/${size}x${size}/apps RENAME velbrook.png)
  endforeach()
  configure_file(${VELBROOK_PACKAGING_DIR}/velbrook.metainfo.xml
    ${CMAKE_BINARY_DIR}/packaging/invalid.velbrook.Velbrook.metainfo.xml @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/invalid.velbrook.Velbrook.metainfo.xml
    DESTINATION share/metainfo)
endif()

# The licence: the Debian copyright file and the licence text.
install(FILES ${VELBROOK_PACKAGING_DIR}/copyright DESTINATION share/doc/velbrook)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/velbrook)

# Manual pages, made from each program's --help by help2man.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(VELBROOK_MAN_PROGRAMS velbrook-cli)
  if(TARGET velbrook)
    list(APPEND VELBROOK_MAN_PROGRAMS velbrook)
  endif()
  set(VELBROOK_MAN_PAGES)
  foreach(program ${VELBROOK_MAN_PROGRAMS})
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND bash ${VELBROOK_PACKAGING_DIR}/manpage.sh $<TARGET_FILE:${program}>
        ${VELBROOK_PACKAGING_DIR}/${program}.h2m ${page}
      DEPENDS ${program} ${VELBROOK_PACKAGING_DIR}/manpage.sh ${VELBROOK_PACKAGING_DIR}/${program}.h2m
      COMMENT "Writing the manual page of ${program}"
      VERBATIM)
    list(APPEND VELBROOK_MAN_PAGES ${page})
  endforeach()
  add_custom_target(manpages ALL DEPENDS ${VELBROOK_MAN_PAGES})
  install(FILES ${VELBROOK_MAN_PAGES} DESTINATION share/man/man1)
else()
  message(STATUS "help2man not found: no manual pages (scripts/deps.sh installs it)")
endif()

# The Debian package: cpack -G DEB --config build/CPackConfig.cmake. Its
# dependencies are worked out by dpkg-shlibdeps from the libraries the
# programs link. The programs find their data relative to themselves, so a
# package made from any build works; configure with
# -DCMAKE_INSTALL_PREFIX=/usr to build the same folder in as well.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velbrook)
set(CPACK_PACKAGE_VENDOR "Velbrook")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_CONTACT "Velbrook developers <dev@velbrook.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "make many distinct versions of one web article")
set(CPACK_PACKAGE_DESCRIPTION
  "Velbrook generates many distinct articles from one template written with\n"
  "alternative wordings, protected passages, synonyms and links. It tidies\n"
  "them, rejects any that is too similar to one already kept, places the\n"
  "links and writes them. It can also measure how similar any set of texts\n"
  "is. The package holds the desktop program, velbrook, and its command-line\n"
  "twin for batch work, velbrook-cli.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The spelling dictionaries and thesauri of the shipped article languages:
# spelling and "Spin with" use them when they are installed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
  "hunspell-en-us | hunspell-dictionary, hunspell-ru, mythes-en-us | mythes-thesaurus, mythes-ru")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "hunspell-en-gb")
include(CPack)
