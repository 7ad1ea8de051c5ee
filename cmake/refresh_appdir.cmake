# Refreshes a build's application directory from the shipped one:
#   cmake -DSOURCE=<data folder> -DDEST=<appdir> -P refresh_appdir.cmake
# Every shipped file is copied again when it differs, except the settings file:
# the program saves the user's settings there, so the shipped copy is put in
# place only when the application directory has none.
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE OR NOT DEST)
  message(FATAL_ERROR "refresh_appdir.cmake needs -DSOURCE=<data folder> -DDEST=<appdir>")
endif()

set(settings Settings/dorvex_ini.xml)
file(COPY ${SOURCE}/ DESTINATION ${DEST} REGEX "/Settings/dorvex_ini\\.xml$" EXCLUDE)
if(NOT EXISTS ${DEST}/${settings})
  file(COPY ${SOURCE}/${settings} DESTINATION ${DEST}/Settings)
else()
  file(TIMESTAMP ${SOURCE}/${settings} shipped "%s" UTC)
  file(TIMESTAMP ${DEST}/${settings} saved "%s" UTC)
  if(shipped GREATER saved)
    message(STATUS "Kept the saved settings ${DEST}/${settings}; "
                   "delete it to take the newer shipped copy at the next build.")
  endif()
endif()
