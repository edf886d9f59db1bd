# Writes the page's service worker (cmake -P): the list of the site's files it keeps, and the
# build's name, a hash of every one of those files, so that any new build gives a new service
# worker and the browser fetches the new files in place of the kept ones.
#   cmake -DSITE=DIR -DFILES=a;b;... -DTEMPLATE=service_worker.js -DOUTPUT=DIR/service_worker.js -P service_worker.cmake
set(hashes "")
set(listed "")
foreach(name IN LISTS FILES)
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "service worker: ${SITE}/${name} is not there to keep")
  endif()
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND hashes "${name} ${hash}\n")
  if(listed)
    string(APPEND listed ", ")
  endif()
  string(APPEND listed "'${name}'")
endforeach()
string(SHA256 build "${hashes}")
string(SUBSTRING "${build}" 0 16 RL_SITE_BUILD)
set(RL_SITE_FILES "${listed}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
