# install_gzipped(FILE DESTINATION): installs FILE compressed as FILE.gz, the way Debian wants
# man pages and changelogs: gzip -9n, with neither name nor time stamp in the header, so that
# two builds give the same bytes. A relative FILE is one of the current source folder.
function(install_gzipped file destination)
  get_filename_component(name ${file} NAME)
  if(NOT IS_ABSOLUTE ${file})
    set(file ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endif()
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh ${file}
            ${compressed}
    DEPENDS ${file}
    COMMENT "Compressing ${name}"
    VERBATIM)
  add_custom_target(gzip-${name} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()
