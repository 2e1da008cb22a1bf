# Man pages, the desktop's registration after `cmake --install`, and the Debian package
# (`cmake --build --preset release --target package`).
include(GNUInstallDirs)

find_program(LUMORA_GZIP gzip REQUIRED)
set(man_pages)
foreach(program IN ITEMS lumora lumora-cli)
  set(page "${PROJECT_BINARY_DIR}/man/${program}.1")
  configure_file("${PROJECT_SOURCE_DIR}/docs/man/${program}.1.in" "${page}" @ONLY)
  # -n keeps the name and time out of the archive, so that the package builds reproducibly.
  add_custom_command(OUTPUT "${page}.gz"
    COMMAND "${LUMORA_GZIP}" -9n -c "${page}" > "${page}.gz"
    DEPENDS "${page}" VERBATIM)
  list(APPEND man_pages "${page}.gz")
endforeach()
add_custom_target(lumora_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

# A package's files reach the desktop's databases through dpkg's triggers; a plain install has no
# such hook, so it updates them itself. Staged installs (DESTDIR, as CPack makes) skip this: the
# caches written there would belong to no one once installed.
install(CODE "set(lumora_datadir \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
  if("$ENV{DESTDIR}" STREQUAL "")
    if(IS_ABSOLUTE "${lumora_datadir}")
      set(lumora_share "${lumora_datadir}")
    else()
      set(lumora_share "${CMAKE_INSTALL_PREFIX}/${lumora_datadir}")
    endif()
    foreach(update IN ITEMS "update-mime-database;mime" "update-desktop-database;applications")
      list(GET update 0 tool)
      list(GET update 1 folder)
      find_program(lumora_update_tool "${tool}" NO_CACHE)
      if(lumora_update_tool AND IS_DIRECTORY "${lumora_share}/${folder}")
        message(STATUS "Updating: ${lumora_share}/${folder}")
        execute_process(COMMAND "${lumora_update_tool}" "${lumora_share}/${folder}"
                        RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
          message(WARNING "${tool} ${lumora_share}/${folder} failed (${status})")
        endif()
      endif()
      unset(lumora_update_tool)
    endforeach()
  endif()
]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Lumora")
set(CPACK_PACKAGE_CONTACT "Lumora maintainers <maintainers@lumora.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "designer of graphical user interfaces for the Parallax Propeller")
set(CPACK_PACKAGE_DESCRIPTION
  "Lumora designs applications for a Propeller 1 that drives a VGA screen of tiles, a PS/2 mouse \
and keyboard: forms, components, bitmaps, colours and Spin event handlers, shown as the chip \
draws them. It generates one Spin source file, compiles it with an installed Spin compiler \
(OpenSpin or FlexSpin) and loads it over a serial port. The package holds the designer (lumora), \
the command-line tool (lumora-cli) and the compile-and-load library.")
# Staged through DESTDIR, so that the install code above knows not to touch the databases; the
# prefix then comes from CPACK_INSTALL_PREFIX, not from the build's CMAKE_INSTALL_PREFIX.
set(CPACK_SET_DESTDIR ON)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads the SVG icon reader as a plug-in, which dpkg-shlibdeps cannot see.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# The MIME and desktop databases are rebuilt by these packages' triggers.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")
include(CPack)
