# Install rules (cmake --install, and the .deb made from them): the
# executables in libexec/mirulan, the data in share/mirulan, the name on
# PATH in bin, the desktop entry, theme icons, AppStream metainfo and the
# licences where a Linux desktop looks for them.
# The dictionary is installed under an ASCII name, as Debian's tools
# (file, dpkg-shlibdeps) do not take the Chinese one; nothing finds it by name.
install(PROGRAMS "${MIRULAN_PROGRAM_DIR}/${MIRULAN_EXECUTABLE_NAME}" DESTINATION "${MIRULAN_INSTALL_PROGRAM_DIR}"
        RENAME "${MIRULAN_LAUNCHER_NAME}")
install(PROGRAMS "${MIRULAN_PROGRAM_DIR}/Update" "${MIRULAN_PROGRAM_DIR}/mirulan-helpreader"
        "${MIRULAN_PROGRAM_DIR}/mirulan-appendixview"
        DESTINATION "${MIRULAN_INSTALL_PROGRAM_DIR}")
install(FILES "${MIRULAN_PROGRAM_DIR}/mirulan-webview.so" DESTINATION "${MIRULAN_INSTALL_PROGRAM_DIR}")
# install(PROGRAMS) does not strip: the package (cpack strips) gets the
# programs without their debugging sections, as Debian wants.
set(mirulan_installed_binaries mirulan Update mirulan-helpreader mirulan-appendixview mirulan-webview.so)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(f ${mirulan_installed_binaries})
      execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MIRULAN_INSTALL_PROGRAM_DIR}/\${f}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()")
# The web view module calls no C library function itself; linked to it all
# the same, as every shared object in a package is.
target_link_options(mirulan_webview PRIVATE "LINKER:--no-as-needed,-lc,--as-needed")

install(FILES "${MIRULAN_PROGRAM_DIR}/data.db" "${MIRULAN_PROGRAM_DIR}/help.chm"
        DESTINATION "${MIRULAN_INSTALL_DATA_DIR}")
install(DIRECTORY "${MIRULAN_PROGRAM_DIR}/data" "${MIRULAN_PROGRAM_DIR}/fulu"
        DESTINATION "${MIRULAN_INSTALL_DATA_DIR}")

# bin/mirulan: a relative link to the dictionary, which finds its data from
# where it really lies.
file(RELATIVE_PATH mirulan_link_target "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_LIBEXECDIR}/mirulan/${MIRULAN_LAUNCHER_NAME}")
file(MAKE_DIRECTORY "${MIRULAN_INSTALL_STAGE}/bin")
file(CREATE_LINK "${mirulan_link_target}" "${MIRULAN_INSTALL_STAGE}/bin/${MIRULAN_LAUNCHER_NAME}" SYMBOLIC)
install(FILES "${MIRULAN_INSTALL_STAGE}/bin/${MIRULAN_LAUNCHER_NAME}" DESTINATION "${CMAKE_INSTALL_BINDIR}")

install(FILES "${MIRULAN_INSTALL_STAGE}/${MIRULAN_APP_ID}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(DIRECTORY "${MIRULAN_INSTALL_STAGE}/icons/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons")
configure_file(packaging/metainfo.xml.in "${MIRULAN_INSTALL_STAGE}/${MIRULAN_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${MIRULAN_INSTALL_STAGE}/${MIRULAN_APP_ID}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

# The licences: the program's own and those of every data source, gathered
# into the program directory at build time and installed as documentation.
install(DIRECTORY "${MIRULAN_PROGRAM_DIR}/licenses/" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/mirulan")

set(mirulan_npm_dir "${CMAKE_SOURCE_DIR}/.cache/npm/node_modules")
add_custom_command(OUTPUT "${MIRULAN_PROGRAM_DIR}/licenses/copyright"
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DNPM_DIR=${mirulan_npm_dir}
          -DDEB_CACHE=${CMAKE_SOURCE_DIR}/.cache/deb -DOUT=${MIRULAN_PROGRAM_DIR}/licenses
          -P "${CMAKE_SOURCE_DIR}/cmake/GatherLicenses.cmake"
  DEPENDS "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/packaging/copyright"
          "${CMAKE_SOURCE_DIR}/cmake/GatherLicenses.cmake" "${CMAKE_SOURCE_DIR}/package-lock.json"
  COMMENT "Gathering the licences into licenses/"
  VERBATIM)
add_custom_target(mirulan_licenses ALL DEPENDS "${MIRULAN_PROGRAM_DIR}/licenses/copyright")
