# The Debian package (cpack -G DEB, run by scripts/package.sh): the install
# rules under /usr, build/mirulan_<version>_amd64.deb.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mirulan)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${MIRULAN_PRODUCT_NAME}")
set(CPACK_PACKAGE_CONTACT "${MIRULAN_SETTING_email}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "offline dictionary of the Chinese language")
set(CPACK_PACKAGE_DESCRIPTION
    "Mirulan汉语电子字典 looks up Chinese characters (readings, radicals,\n"
    "stroke counts, Wubi codes, stroke orders), words, idioms, synonyms,\n"
    "antonyms and xiehouyu, searches the explanations of every word,\n"
    "annotates text with pinyin and reads it aloud, all offline.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_FILE_NAME "mirulan_${PROJECT_VERSION}_amd64")
set(CPACK_PACKAGE_DIRECTORY "${CMAKE_BINARY_DIR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${MIRULAN_SETTING_website}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MIRULAN_PRODUCT_NAME} <${MIRULAN_SETTING_email}>")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link come from dpkg-shlibdeps; these are what
# they need besides: the speech engine's command and voices, the help file
# library (loaded at run time), the CJK fonts, Qt's Chinese texts and the
# handwriting model zinnia reads.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "espeak-ng, espeak-ng-data, libchm1, fonts-noto-cjk, qt6-translations-l10n, tegaki-zinnia-simplified-chinese")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fcitx5-frontend-qt6 | ibus")
include(CPack)

# The Debian changelog a package's documentation carries, compressed as
# Debian wants it (no name, no time stamp in the gzip header).
find_program(MIRULAN_GZIP gzip REQUIRED)
set(mirulan_changelog "${MIRULAN_INSTALL_STAGE}/changelog.gz")
add_custom_command(OUTPUT "${mirulan_changelog}"
  COMMAND ${MIRULAN_GZIP} -9 -n -c "${CMAKE_SOURCE_DIR}/packaging/changelog" > "${mirulan_changelog}"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/changelog"
  COMMENT "Compressing the package's changelog")
add_custom_target(mirulan_changelog ALL DEPENDS "${mirulan_changelog}")
install(FILES "${mirulan_changelog}" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/mirulan")

# The manual page of the name on PATH, compressed the same way.
set(mirulan_manual "${MIRULAN_INSTALL_STAGE}/mirulan.1.gz")
add_custom_command(OUTPUT "${mirulan_manual}"
  COMMAND ${MIRULAN_GZIP} -9 -n -c "${CMAKE_SOURCE_DIR}/packaging/mirulan.1" > "${mirulan_manual}"
  DEPENDS "${CMAKE_SOURCE_DIR}/packaging/mirulan.1"
  COMMENT "Compressing the manual page")
add_custom_target(mirulan_manual ALL DEPENDS "${mirulan_manual}")
install(FILES "${mirulan_manual}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
