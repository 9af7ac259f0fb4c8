# `make deb`: the Debian package zelvane_VERSION_ARCH.deb, made by CPack from the install rules
# (data/CMakeLists.txt) under /usr. Its version is the project's; its dependencies are the
# libraries the program links, as dpkg-shlibdeps finds them. The toolkit's Wayland plugin is
# loaded at run time, so no library dependency names it: it is recommended, with the fonts of the
# English and Japanese texts.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelvane)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGE_CONTACT "Zelvane developers <zelvane@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-liberation2, fonts-ipafont-gothic")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture viewer that scrolls a folder as one stream")
# The synopsis above, the long description below (CPack indents its lines as the control file
# wants them, and an empty line becomes the paragraph break " .").
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Zelvane shows the pictures of one folder as one vertically scrolling
stream, paced to the monitor's refresh rate: each picture joined below the
previous one, or one at a time. Single keys and a control panel steer the
speed, the size of the pictures, the order and the position; a picture can
be cropped, turned and saved as shown. The texts are in English and
Japanese.

It reads JPEG, PNG, GIF, WebP, TIFF, BMP, HEIF/AVIF and JPEG XL, and runs
under X11 and, with qt6-wayland, natively under Wayland.")
# Stripped, with the permissions of Debian's policy whatever the builder's umask.
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# cpack installs without building the tests first: `make deb` builds what the package holds.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
include(CPack)
