# Install rules: "cmake --install <build> [--prefix /usr]" and the Debian
# package (cmake/QbPackage.cmake) install the same files.
#
#   bin/Quillbox, bin/Loomwright
#   share/quillbox-loomwright/      what the build's program folder holds
#                                   besides the programs: Res/ and the help
#                                   documents (qb::DataFolder finds it)
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/<n>x<n>/apps/<id>.png, .../scalable/apps/<id>.svg
#   share/mime/packages/<id>.xml    the file type of Loomwright's projects
#   share/man/man1/<program>.1.gz
#   share/doc/quillbox-loomwright/  copyright and changelog
#
# Settings files are never installed: the programs write them into the
# user's configuration folder when they run installed.
set(QB_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${QB_DATA_NAME})
set(desktop_src ${PROJECT_SOURCE_DIR}/res/desktop)
set(desktop_gen ${CMAKE_BINARY_DIR}/desktop)

install(TARGETS Quillbox Loomwright RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/res/Res/Android.ico ${PROJECT_SOURCE_DIR}/res/Res/DefaultAndroid.xml
              ${PROGRAM_DIR}/Res/Android.core ${PROGRAM_DIR}/Res/Kindle.core
              ${PROGRAM_DIR}/Res/EmptyProject.png ${PROGRAM_DIR}/Res/EmptyApp.png
        DESTINATION ${QB_INSTALL_DATADIR}/Res)
install(FILES ${PROJECT_SOURCE_DIR}/res/program/Loomwright.html ${PROJECT_SOURCE_DIR}/res/program/Quillbox_Help.html
        DESTINATION ${QB_INSTALL_DATADIR})

foreach(program Quillbox Loomwright)
  string(TOUPPER ${program} upper)
  set(id ${QB_${upper}_ID})
  configure_file(${desktop_src}/${program}.desktop.in ${desktop_gen}/${id}.desktop @ONLY)
  configure_file(${desktop_src}/${program}.metainfo.xml.in ${desktop_gen}/${id}.metainfo.xml @ONLY)
  install(FILES ${desktop_gen}/${id}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${desktop_gen}/${id}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${desktop_src}/${program}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
          RENAME ${id}.svg)
endforeach()
configure_file(${desktop_src}/project-mime.xml.in ${desktop_gen}/${QB_LOOMWRIGHT_ID}.xml @ONLY)
install(FILES ${desktop_gen}/${QB_LOOMWRIGHT_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

# The theme's PNG sizes, drawn by tools/appicons.
set(icon_dir ${CMAKE_BINARY_DIR}/desktop/hicolor)
add_custom_command(OUTPUT ${icon_dir}/256x256/apps/${QB_LOOMWRIGHT_ID}.png
  COMMAND appicons ${icon_dir} ${QB_QUILLBOX_ID} ${QB_LOOMWRIGHT_ID}
  DEPENDS appicons
  COMMENT "Drawing the programs' theme icons")
add_custom_target(desktop_icons ALL DEPENDS ${icon_dir}/256x256/apps/${QB_LOOMWRIGHT_ID}.png)
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# The manual pages, Debian's copyright and changelog (compressed as its
# policy asks, with no time stamp so that the package builds the same twice).
find_program(QB_GZIP gzip REQUIRED)
configure_file(${desktop_src}/changelog.in ${desktop_gen}/changelog @ONLY)
set(compressed ${desktop_gen}/changelog.gz)
foreach(program Quillbox Loomwright)
  configure_file(${desktop_src}/${program}.1.in ${desktop_gen}/${program}.1 @ONLY)
  list(APPEND compressed ${desktop_gen}/${program}.1.gz)
  install(FILES ${desktop_gen}/${program}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
foreach(gz ${compressed})
  string(REGEX REPLACE "\\.gz$" "" plain ${gz})
  add_custom_command(OUTPUT ${gz} COMMAND ${QB_GZIP} -9nfk ${plain} DEPENDS ${plain})
endforeach()
add_custom_target(package_changelog ALL DEPENDS ${compressed})
install(FILES ${desktop_src}/copyright ${desktop_gen}/changelog.gz DESTINATION ${QB_DOC_DIR})
